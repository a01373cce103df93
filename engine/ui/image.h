// A coloured (optionally textured) rectangle of the UI, which can be drawn partly filled:
// the health bar is an image whose fill amount follows the player's health.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace eng {

/// Direction in which a partial fill grows.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// UI rectangle with a colour, a texture and a fill amount.
class Image : public Component {
 public:
  Color color{1, 1, 1, 1};  ///< tint (and opacity) of the rectangle
  Asset<Texture> sprite;    ///< texture ("textures/hud/bar.png"); none for a plain colour
  float fillAmount = 1;     ///< drawn fraction, 0..1 (values outside are clamped when drawn)
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;         ///< 0 fills from the left (bottom for vertical), 1 from the right (top)
  bool raycastTarget = true;  ///< catches the pointer

  /// The fill amount as drawn, 0..1.
  float drawnFill() const { return clamp01(fillAmount); }
  /// The part of `rect` (screen, origin top-left) that a horizontal or vertical fill covers;
  /// the whole rect for radial fills (the platform cuts those).
  Rect fillRect(Rect rect) const;

  static void describe(Describe<Image>& d);
};

}  // namespace eng
