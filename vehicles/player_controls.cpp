/*
 * Pushes its rigidbody forward with a steady force and steers by the raw accelerometer reading,
 * with no neutral hold subtracted. The attitude builds up in euler from one physics step to the
 * next and is then applied to the node.
 */
#include "vehicles/player_controls.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/screen.h"

namespace game {

ENG_REGISTER(PlayerControls);

void PlayerControls::describe(eng::Describe<PlayerControls>& d) {
  d.field("turnSpeed", &PlayerControls::turnSpeed)
      .field("maxTurnLean", &PlayerControls::maxTurnLean)
      .field("maxTilt", &PlayerControls::maxTilt)
      .field("sensitivity", &PlayerControls::sensitivity)
      .field("forwardForce", &PlayerControls::forwardForce)
      .field("guiSpeedElement", &PlayerControls::guiSpeedElement)
      .field("normalizedSpeed", &PlayerControls::normalizedSpeed)
      .field("euler", &PlayerControls::euler)
      .field("horizontalOrientation", &PlayerControls::horizontalOrientation);
}

void PlayerControls::awake() {
  eng::Screen::setOrientation(horizontalOrientation ? eng::ScreenOrientation::LandscapeLeft
                                                    : eng::ScreenOrientation::Portrait);
}

void PlayerControls::fixedUpdate() {
  eng::Transform& tr = transform();
  // Without a rigidbody the node still turns but gets no push.
  if (eng::Rigidbody* rb = gameObject().get<eng::Rigidbody>())
    rb->addForce(tr.forward() * normalizedSpeed * forwardForce);
  eng::Vec3 a = world().input().acceleration();
  euler.y += a.x * turnSpeed;
  // Each step closes a fifth of the gap: from 0 toward -50 the bank goes to -10, then -18.
  euler.z = eng::lerp(euler.z, -a.x * maxTurnLean, 0.2f);
  euler.x = eng::lerp(euler.x, a.y * maxTilt, 0.2f);
  // A sensitivity of 1 or more takes the attitude at once; smaller values trail behind it.
  tr.setRotation(eng::slerp(tr.rotation(), eng::euler(euler), eng::clamp01(sensitivity)));
}

}  // namespace game
