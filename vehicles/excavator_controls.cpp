/*
 * Turns at most one joint per frame: update() takes the first raised lever flag from GameManager,
 * reads that lever's slider and steps the joint's local angle toward the limit on that side.
 * Moving the bucket also sets or clears Exc_Down, and a later update() reads it together with
 * inHand and At_location to empty the load. Emptying swaps the load for the particles, which
 * hideSnowParticle() hides later.
 */
#include "vehicles/excavator_controls.h"

#include "engine/core/world.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/kit/ref_helpers.h"
#include "state/game_manager.h"

namespace game {

ENG_REGISTER(ExcavatorControls);

namespace {

/// One row of the joint table, as this frame sees it.
struct Joint {
  eng::Slider* slider;
  eng::Transform* node;
  int axis;  // 0 = X, 1 = Y
  float step, min, max;
  bool bucket;
};

}  // namespace

void ExcavatorControls::update() {
  GameManager& gm = GameManager::Instance();
  // The destructor writes bodyHeld_ on every way out of update(), early returns included. A plain
  // assignment at the end would be skipped when no lever is held, and the next press would not
  // count as a new one.
  struct HeldAfter {
    bool& held;
    bool now;
    ~HeldAfter() { held = now; }
  } heldAfter{bodyHeld_, gm.Exc_Body};
  // The load leaves the bucket when it is tipped down over the unloading place.
  if (gm.Exc_Down && gm.inHand && gm.At_location) {
    eng::setActive(SnowParticle, true);
    eng::setActive(SnowObject, false);
    // Clearing inHand makes this run once per load; otherwise each frame with the bucket still
    // down would start another hiding sequence.
    gm.inHand = false;
    startSequence(hideSnowParticle());
  }

  Joint j{};
  if (gm.Exc_Body) {
    j = {Body.get(), Body_T.get(), 1, kBodyStep, minBody, maxBody, false};
    // "body" when the lever is first held, then at most once a second while it stays held:
    // a line every frame would flood the log.
    const double now = world().time().unscaledTime;
    if (!bodyHeld_ || now - bodyLoggedAt_ >= kBodyLogInterval) {
      eng::log("body");
      bodyLoggedAt_ = now;
    }
  } else if (gm.Exc_Elbow) {
    j = {Elbow.get(), Elbow_T.get(), 0, kElbowStep, minElbow, maxElbow, false};
  } else if (gm.Exc_Arm) {
    j = {Arm.get(), Arm_T.get(), 0, kArmStep, minArm, maxArm, false};
  } else if (gm.Exc_Hands) {
    j = {Hand.get(), Hand_T.get(), 0, kHandStep, minHand, maxHand, true};
  } else {
    return;
  }
  // A lever or joint the scene left unset moves nothing.
  if (!j.slider || !j.node) return;
  const float v = j.slider->value();
  // Exactly 0.5 is the value ResetSlider puts back, so a lever at rest turns nothing even while
  // its flag is up.
  if (v == 0.5f) return;
  const bool up = v > 0.5f;

  eng::Vec3 e = j.node->localEulerAngles();
  // The limits are signed, so the angle must be too: a reading of 350 is compared as -10.
  const float s = eng::signedAngle(e[j.axis]);
  angle = s;
  bool moved = false;
  // The limit is tested before the step, so a joint can pass it by less than one step: with maxArm
  // 30, 29.9 becomes 30.2, and from there only the other direction moves it.
  if (up && s < j.max) {
    e[j.axis] += j.step;
    moved = true;
  } else if (!up && s > j.min) {
    e[j.axis] -= j.step;
    moved = true;
  }
  if (moved) {
    j.node->setLocalEulerAngles(e);
    if (j.bucket) {
      const float x = j.node->localEulerAngles().x;
      // These bounds apply to the unsigned angle, where 330 is -30 signed. Lowering from 330.5
      // gives 329.5 and sets Exc_Down; raising clears it only above 330. Other angles leave the
      // flag as it was.
      if (up && x > 330) gm.Exc_Down = false;
      if (!up && x >= 289 && x <= 330) gm.Exc_Down = true;
    }
  }
  eng::setActive(Sound, moved);
}

eng::Sequence ExcavatorControls::hideSnowParticle() {
  co_await eng::wait(2.5f);
  eng::setActive(SnowParticle, false);
}

void ExcavatorControls::describe(eng::Describe<ExcavatorControls>& d) {
  d.field("Body", &ExcavatorControls::Body)
      .field("Body_T", &ExcavatorControls::Body_T)
      .field("Elbow", &ExcavatorControls::Elbow)
      .field("Elbow_T", &ExcavatorControls::Elbow_T)
      .field("Arm", &ExcavatorControls::Arm)
      .field("Arm_T", &ExcavatorControls::Arm_T)
      .field("Hand", &ExcavatorControls::Hand)
      .field("Hand_T", &ExcavatorControls::Hand_T)
      .field("minBody", &ExcavatorControls::minBody)
      .field("maxBody", &ExcavatorControls::maxBody)
      .field("minElbow", &ExcavatorControls::minElbow)
      .field("maxElbow", &ExcavatorControls::maxElbow)
      .field("minArm", &ExcavatorControls::minArm)
      .field("maxArm", &ExcavatorControls::maxArm)
      .field("minHand", &ExcavatorControls::minHand)
      .field("maxHand", &ExcavatorControls::maxHand)
      .field("Sound", &ExcavatorControls::Sound)
      .field("SnowParticle", &ExcavatorControls::SnowParticle)
      .field("SnowObject", &ExcavatorControls::SnowObject)
      .field("angle", &ExcavatorControls::angle);
}

}  // namespace game
