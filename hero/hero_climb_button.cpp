/*
 * Mirrors a hold of the climb control as a press and release of E, with held_ dropping repeats
 * when both the screen button and the gamepad report.
 */
#include "hero/hero_climb_button.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

ENG_REGISTER(HeroClimbButton);

void HeroClimbButton::describe(eng::Describe<HeroClimbButton>& d) {
  d.method("ClimbDown", &HeroClimbButton::ClimbDown).method("ClimbUp", &HeroClimbButton::ClimbUp);
}

void HeroClimbButton::ClimbDown() {
  if (held_) return;
  held_ = true;
  world().input().keyDown(eng::Key::E);
}

void HeroClimbButton::ClimbUp() {
  if (!held_) return;
  held_ = false;
  world().input().keyUp(eng::Key::E);
}

void HeroClimbButton::update() {
  eng::Input& in = world().input();
  if (in.getKeyDown(eng::Key::JoystickButton3)) ClimbDown();
  if (in.getKeyUp(eng::Key::JoystickButton3)) ClimbUp();
}

// Disabling mid-hold must release E, or the key would stay down.
void HeroClimbButton::onDisable() { ClimbUp(); }

}  // namespace game
