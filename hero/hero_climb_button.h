// The climb command (E) for players without a keyboard: the on-screen Climb button presses E
// while it is held, and the gamepad's fourth face button (Y) does the same. The robot reads E
// as it reads the key itself, so a climb started this way is the same climb.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// On-screen and gamepad climb button of the robot (on the robot, beside HeroCtrl).
class HeroClimbButton : public eng::Behaviour {
 public:
  /// Pointer-down and pointer-up of the on-screen Climb button.
  void ClimbDown();
  void ClimbUp();

  void update() override;
  void onDisable() override;
  static void describe(eng::Describe<HeroClimbButton>& d);

 private:
  bool held_ = false;  // E is held down by this component
};

}  // namespace game
