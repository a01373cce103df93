// Makes the sun's flare breathe: its brightness ramps between 1.0 and 1.3 at 0.5 per second
// (a triangle wave of about 1.2 s), upward unless it starts at 1.3 or above. On the sun of
// the flying levels.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/render/lens_flare.h"

namespace game {

/// Pulses the lens flare on its object.
class LensFlareControl : public eng::Behaviour {
 public:
  eng::Ref<eng::LensFlare> lFlare;  ///< the flare on this object, found at creation
  float val = 0.5f;                 ///< brightness change per second

  void awake() override;
  void update() override;
  static void describe(eng::Describe<LensFlareControl>& d);
};

}  // namespace game
