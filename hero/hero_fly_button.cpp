/*
 * Turns the flight inputs into calls on the HeroCtrl found on the same object and mirrors that
 * controller's state back into the caption. Keys go through the same Press and Land that are
 * exposed as bindable methods, so each input has one path. The controller is looked up once in
 * awake; without it a press does nothing and the caption stays as it is.
 */
#include "hero/hero_fly_button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kit/ref_helpers.h"
#include "hero/hero_ctrl.h"

namespace game {

ENG_REGISTER(HeroFlyButton);

namespace {
constexpr const char* kFlyButton = "Fly";    // binding of the flight switch
constexpr const char* kLandButton = "Land";  // binding of the landing request
}  // namespace

void HeroFlyButton::describe(eng::Describe<HeroFlyButton>& d) {
  d.field("button", &HeroFlyButton::button)
      .field("label", &HeroFlyButton::label).method("Press", &HeroFlyButton::Press).method("Land", &HeroFlyButton::Land);
}

void HeroFlyButton::awake() { ctrl_ = gameObject().get<HeroCtrl>(); }

void HeroFlyButton::onEnable() { eng::setActive(button, true); }

void HeroFlyButton::onDisable() { eng::setActive(button, false); }

void HeroFlyButton::Press() {
  if (ctrl_) ctrl_->FlyStart();
}

void HeroFlyButton::Land() {
  if (ctrl_) ctrl_->flyend();
}

void HeroFlyButton::update() {
  eng::Input& in = world().input();
  if (in.getButtonDown(kFlyButton)) Press();
  if (in.getButtonDown(kLandButton)) Land();
  if (!label || !ctrl_) return;
  const char* caption = ctrl_->baseState == BaseState::Fly ? "Land" : "Fly";
  // Assigned only on a difference, so the text is not rewritten every frame.
  if (label->text != caption) label->text = caption;
}

}  // namespace game
