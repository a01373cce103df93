// The robot's touch controls on the phone platform: turns on the kit's on-screen joystick
// (read as "Horizontal" / "Vertical"), feeds the drag pad on the right half of the screen into
// "Mouse X" / "Mouse Y" in place of the pointer's motion, and shows the on-screen buttons
// (Jump) that only a touch screen needs. On a desktop with a touch screen they come up once the
// screen is touched and go again when the keyboard, mouse or a pad is used, as the rest of the
// play screen's touch controls do. Sits on the robot, so its controls leave with it.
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

  /// True on a touch platform (or with forceTouch).
  bool touchPlatform() const;
  /// True while the touch controls are up: a touch platform, or a desktop last driven by touch.
  bool touchInUse() const { return on_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;
  static void describe(eng::Describe<HeroTouchInput>& d);

 private:
  bool wanted() const;
  void apply(bool on);
  eng::Vec2 fedLook_{0};
  bool jumpHeld_ = false;
  bool on_ = false;
};

}  // namespace game
