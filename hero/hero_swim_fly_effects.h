// What the player sees and hears of the robot's water and flight: a splash (spray and a
// splash sound) where it enters the water, and the thruster's hum for as long as it flies.
// Watches the robot controller's state, so the controller itself stays free of effects.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

class HeroCtrl;

/// Splash and thruster effects of the robot (on the robot, beside HeroCtrl).
class HeroSwimFlyEffects : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> splashEffect;  ///< template spawned at the surface on entering water
  eng::Ref<eng::AudioSource> splash;       ///< played on entering water
  eng::Ref<eng::AudioSource> thruster;     ///< looped while flying
  float splashLifetime = 2;                ///< seconds before a spawned splash is removed

  void awake() override;
  void update() override;
  void onDisable() override;
  static void describe(eng::Describe<HeroSwimFlyEffects>& d);

 private:
  eng::Ref<HeroCtrl> ctrl_;
  bool wasSwimming_ = false;
};

}  // namespace game
