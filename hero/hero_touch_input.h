// The robot's touch controls on the phone platform: turns on the kit's on-screen joystick
// (read as "Horizontal" / "Vertical"), feeds the drag pad on the right half of the screen into
// "Mouse X" / "Mouse Y" in place of the pointer's motion, and shows the on-screen buttons
// (Jump) that only a touch screen needs. Sits on the robot, so its controls leave with it.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/kit/touch_controller.h"

namespace game {

/// Touch controls of the walking robot.
class HeroTouchInput : public eng::Behaviour {
 public:
  eng::Ref<eng::TouchController> touch;              ///< joystick and look pad (enabled on touch platforms only)
  std::vector<eng::Ref<eng::GameObject>> touchOnly;  ///< on-screen controls shown only on touch platforms
  bool forceTouch = false;                           ///< use the touch controls on every platform

  /// Pointer-down and pointer-up of the on-screen Jump button: the virtual button "Jump".
  void JumpDown();
  void JumpUp();

  /// True when the touch controls are in use.
  bool touchPlatform() const;

  void onEnable() override;
  void onDisable() override;
  void update() override;
  static void describe(eng::Describe<HeroTouchInput>& d);

 private:
  eng::Vec2 fedLook_{0};
  bool jumpHeld_ = false;
};

}  // namespace game
