/*
 * While a countdown is above zero, moves a transform to a random point around its local position
 * each frame.
 */
#include "vehicles/camera_shake.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(CameraShake);

void CameraShake::awake() {
  if (!camTransform) camTransform = &transform();
}

void CameraShake::onEnable() {
  if (eng::Transform* t = camTransform.get()) originalPos = t->localPosition();
}

void CameraShake::update() {
  eng::Transform* t = camTransform.get();
  if (!t) return;
  originalPos = t->localPosition();
  if (shake > 0) {
    t->setLocalPosition(originalPos + world().random().insideUnitSphere() * shakeAmount);
    // The factor sets how fast the time runs out: 0.6 s of shake at a factor of 2 lasts 0.3 s.
    shake -= world().time().deltaTime * decreaseFactor;
  } else {
    // The last subtraction can go past zero, so the leftover is cleared.
    shake = 0;
    t->setLocalPosition(originalPos);
  }
}

void CameraShake::describe(eng::Describe<CameraShake>& d) {
  d.field("camTransform", &CameraShake::camTransform)
      .field("shake", &CameraShake::shake)
      .field("shakeAmount", &CameraShake::shakeAmount)
      .field("decreaseFactor", &CameraShake::decreaseFactor)
      .field("originalPos", &CameraShake::originalPos);
}

}  // namespace game
