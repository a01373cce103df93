/*
 * Turns lever events into four joint flags on the shared GameManager, which ExcavatorControls
 * reads each frame to choose the joint to move.
 */
#include "vehicles/controls_resetter.h"

#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "state/game_manager.h"

namespace game {

ENG_REGISTER(ControlsResetter);

void ControlsResetter::SetTrigger(std::string name) {
  GameManager& gm = GameManager::Instance();
  if (name == "Body")
    gm.Exc_Body = true;
  else if (name == "Elbow")
    gm.Exc_Elbow = true;
  else if (name == "Arm")
    gm.Exc_Arm = true;
  else if (name == "Hand")
    gm.Exc_Hands = true;
}

void ControlsResetter::ResetSlider() {
  // Exactly 0.5 is the value ExcavatorControls treats as rest.
  if (auto* s = gameObject().get<eng::Slider>()) s->setValue(0.5f);
  GameManager& gm = GameManager::Instance();
  // Releasing one lever also lowers the flags of any others still held.
  gm.Exc_Body = gm.Exc_Elbow = gm.Exc_Arm = gm.Exc_Hands = false;
}

void ControlsResetter::describe(eng::Describe<ControlsResetter>& d) {
  d.method("SetTrigger", &ControlsResetter::SetTrigger).method("ResetSlider", &ControlsResetter::ResetSlider);
}

}  // namespace game
