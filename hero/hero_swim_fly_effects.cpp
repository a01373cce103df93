/*
 * Polls the controller's baseState each frame and turns it into effects. The splash fires on the
 * change into Swim, while the thruster sound is kept in step with Fly for as long as it lasts.
 */
#include "hero/hero_swim_fly_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kit/ref_helpers.h"
#include "hero/hero_ctrl.h"

namespace game {

ENG_REGISTER(HeroSwimFlyEffects);

void HeroSwimFlyEffects::describe(eng::Describe<HeroSwimFlyEffects>& d) {
  d.field("splashEffect", &HeroSwimFlyEffects::splashEffect)
      .field("splash", &HeroSwimFlyEffects::splash)
      .field("thruster", &HeroSwimFlyEffects::thruster)
      .field("splashLifetime", &HeroSwimFlyEffects::splashLifetime);
}

void HeroSwimFlyEffects::awake() { ctrl_ = gameObject().get<HeroCtrl>(); }

void HeroSwimFlyEffects::update() {
  if (!ctrl_) return;
  const bool swimming = ctrl_->baseState == BaseState::Swim;
  // wasSwimming_ starts false, so a robot already swimming at the first update splashes too.
  if (swimming && !wasSwimming_) {
    eng::play(splash);
    if (splashEffect) {
      const eng::Vec3 p = transform().position();
      if (eng::GameObject* fx = world().instantiate(*splashEffect, {p.x, ctrl_->distY, p.z}, eng::identity()))
        world().destroy(*fx, splashLifetime);
    }
  }
  wasSwimming_ = swimming;
  const bool flying = ctrl_->baseState == BaseState::Fly;
  // Acts only on a mismatch, so play is not called again every frame.
  if (thruster && flying != thruster->isPlaying()) flying ? thruster->play() : thruster->stop();
}

// No update runs while disabled, so the hum would otherwise go on.
void HeroSwimFlyEffects::onDisable() { eng::stop(thruster); }

}  // namespace game
