// A lens flare: a glow drawn over the screen where its object (usually the sun, far along a
// light's direction) appears, fading in and out as it comes into view. The weather code
// dims it by changing brightness; the platform renderer draws it as additive sprites.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

/// Additive flare sprites at the object's screen point.
class LensFlare : public Component {
 public:
  float brightness = 1;          ///< strength of the flare, >= 0 (0 hides it; 1 is normal)
  Color color = Color::white();  ///< tint of the sprites
  float fadeSpeed = 3;           ///< how fast it fades in and out, 1/seconds
  bool directional = true;       ///< true: the flare sits infinitely far along the object's -forward

  /// Current visibility in [0, 1], eased toward 1 while on screen and toward 0 otherwise.
  float visibility = 0;
  /// Eases visibility toward `target` over `dt` seconds.
  void fade(bool visible, float dt);

  static void describe(Describe<LensFlare>& d);
};

}  // namespace eng
