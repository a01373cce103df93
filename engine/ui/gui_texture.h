// Legacy screen-space image: a texture drawn through the overlay at a pixel rectangle placed
// from the object's position (x and y as fractions of the screen, origin bottom-left). The
// hit flashes and the scaled HUD images of the flying levels are these.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace eng {

/// Overlay image.
class GUITexture : public Component {
 public:
  Asset<Texture> texture;         ///< the image drawn
  Color color{1, 1, 1, 1};        ///< tint; alpha 0 draws nothing
  Rect pixelInset{0, 0, 64, 64};  ///< pixels from the object's screen point: x, y (up), width, height

  /// The rectangle drawn, in pixels with the origin top-left.
  Rect screenRect() const;
  void onGUI() override;
  static void describe(Describe<GUITexture>& d);
};

}  // namespace eng
