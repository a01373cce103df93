/*
 * Switches the touch controls on and off and passes their output to the shared Input as virtual
 * axes and a button. Each frame update compares wanted() with on_, calls apply on a change, then
 * copies the look pad's axes. What was handed to Input is remembered in fedLook_ and jumpHeld_, so
 * that switching off can undo it.
 */
#include "hero/hero_touch_input.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/application.h"

namespace game {

ENG_REGISTER(HeroTouchInput);

void HeroTouchInput::describe(eng::Describe<HeroTouchInput>& d) {
  d.field("touch", &HeroTouchInput::touch)
      .field("touchOnly", &HeroTouchInput::touchOnly)
      .field("forceTouch", &HeroTouchInput::forceTouch)
      .method("JumpDown", &HeroTouchInput::JumpDown)
      .method("JumpUp", &HeroTouchInput::JumpUp);
}

bool HeroTouchInput::touchPlatform() const { return forceTouch || eng::Application::isMobilePlatform(); }

bool HeroTouchInput::wanted() const {
  return touchPlatform() || world().input().lastDevice() == eng::InputDevice::Touch;
}

void HeroTouchInput::apply(bool on) {
  eng::Input& in = world().input();
  if (touch) touch->setEnabled(on);
  for (auto& go : touchOnly)
    if (go) go->setActive(on);
  if (on) {
    in.setPointerLook(false);
  } else if (on_) {
    // A last drag value left in the axes would keep turning the view, so it is zeroed, but only if
    // this component fed one.
    if (fedLook_ != eng::Vec2(0)) {
      in.setAxis("Mouse X", 0);
      in.setAxis("Mouse Y", 0);
    }
    in.setPointerLook(true);
    fedLook_ = {0, 0};
    // Once the button is hidden its pointer-up may not arrive, which would leave Jump held.
    if (jumpHeld_) JumpUp();
  }
  on_ = on;
}

void HeroTouchInput::onEnable() { apply(wanted()); }

void HeroTouchInput::onDisable() {
  apply(false);
  // apply releases Jump only if the controls were up; this covers a press made while they were
  // not.
  if (jumpHeld_) JumpUp();
}

void HeroTouchInput::update() {
  if (const bool want = wanted(); want != on_) apply(want);
  if (!touch || !touch->enabled()) return;
  // Only a change is fed, so a gamepad's right stick keeps the axes while the pad is idle.
  const eng::Vec2 look{touch->getAxis("Mouse X"), touch->getAxis("Mouse Y")};
  if (look == fedLook_) return;
  eng::Input& in = world().input();
  in.setAxis("Mouse X", look.x);
  in.setAxis("Mouse Y", look.y);
  fedLook_ = look;
}

void HeroTouchInput::JumpDown() {
  world().input().buttonDown("Jump");
  jumpHeld_ = true;
}

void HeroTouchInput::JumpUp() {
  world().input().buttonUp("Jump");
  jumpHeld_ = false;
}

}  // namespace game
