// A flickering lamp: every frame the light on this object shines at `lightIntensity` times
// its curve's value at the curve's clock. Tunnel lamps and the storm's flash use it.
#pragma once

#include "ambience/animation_curve_property.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/render/light.h"

namespace game {

/// Drives its light's intensity by a looping curve.
class flicker : public eng::Behaviour {
 public:
  float lightIntensity = 1;              ///< peak intensity, the curve's 1
  AnimationCurveProperty flickerCurve;   ///< shape, loop length and start phase

  void awake() override;
  void update() override;
  static void describe(eng::Describe<flicker>& d);

 private:
  eng::Ref<eng::Light> light_;
  // The lamp's own stream for its random start, so lamps never shift the game's random numbers.
  eng::Random random_;
};

}  // namespace game
