/*
 * Runs the take-off as two timed phases that share setTime as their clock. SetStart() enables the
 * flight model and opens the first phase; update() then moves from setFlag to rotFlag, and at the
 * end enables the AIController and destroys this component.
 */
#include "vehicles/set_fly_f16_carrier.h"

#include "enemies/ai_controller.h"
#include "enemies/flight_system.h"
#include "engine/core/world.h"
#include "vehicles/fly_messages.h"

namespace game {

ENG_REGISTER(SetFlyF16_Carrier);

void SetFlyF16_Carrier::describe(eng::Describe<SetFlyF16_Carrier>& d) {
  d.field("setTime", &SetFlyF16_Carrier::setTime)
      .field("setFlag", &SetFlyF16_Carrier::setFlag)
      .field("point", &SetFlyF16_Carrier::point)
      .field("rndRotVec", &SetFlyF16_Carrier::rndRotVec)
      .field("rotFlag", &SetFlyF16_Carrier::rotFlag)
      .method(std::string(fly_message::SetStart), &SetFlyF16_Carrier::SetStart);
}

void SetFlyF16_Carrier::awake() {
  // Whatever the scene stored in the flags, the jet waits for SetStart.
  setFlag = false;
  rotFlag = false;
}

void SetFlyF16_Carrier::SetStart() {
  if (FlightSystem* f = gameObject().get<FlightSystem>()) {
    f->setEnabled(true);
    f->Sangsung = true;
  }
  setTime = world().time().time;
  setFlag = true;
}

void SetFlyF16_Carrier::update() {
  const float now = world().time().time;
  if (setFlag && now - setTime > 4) {
    setFlag = false;
    rotFlag = true;
    // Restarting the clock gives the turn its own 5 seconds: started at 10, the jet turns from
    // just after 14 and is handed over just after 19.
    setTime = now;
  }
  if (!rotFlag) return;
  eng::Transform& tr = transform();
  // Each frame covers a share of the remaining angle, about 0.005 at 60 frames per second, so the
  // turn slows as it nears the point.
  if (eng::Transform* p = point.get())
    tr.setRotation(
        eng::slerp(tr.rotation(), eng::lookRotation(p->position() - tr.position()), world().time().deltaTime * 0.3f));
  if (now - setTime > 5) {
    if (AIController* ai = gameObject().get<AIController>()) ai->setEnabled(true);
    world().destroy(*this);
  }
}

}  // namespace game
