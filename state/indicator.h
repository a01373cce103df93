// The aiming crosshair: drawn in the overlay pass a little above the screen centre, and the
// screen point it marks published as `focus` (pixels, origin bottom-left), through which the
// player's launchers cast their aiming ray.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace game {

/// Crosshair and aim point of the player's weapons.
class Indicator : public eng::Behaviour {
 public:
  eng::Asset<eng::Texture> Crosshair;  ///< crosshair image; its own size places it, the screen height sizes it
  eng::Vec2 focus{0, 0};               ///< marked screen point, pixels, origin bottom-left

  /// Draws the crosshair and updates `focus` for a screen of `W` x `H` pixels.
  void layout(int W, int H);

  void onGUI() override;
  static void describe(eng::Describe<Indicator>& d);

 private:
  int cxx = 0;  // pixel offsets of the crosshair; nothing changes them
  int cyy = 0;
};

}  // namespace game
