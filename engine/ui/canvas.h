// The root of a scene's retained UI. Its elements are laid out in canvas units that are
// scaled to the screen from a reference resolution (the scene settings fill it in), so a
// layout made for one screen size keeps its proportions on others. Adding a canvas attaches
// the Ui module to its World.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

/// UI root.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{0, 0};   ///< pixels the layout was made for; zero keeps one unit per pixel
  float matchWidthOrHeight = 0.5f;  ///< 0 scales with the width, 1 with the height, between blends them
  int sortingOrder = 0;             ///< canvases with higher numbers draw in front

  /// Pixels per canvas unit for the current screen (times the player's UI scale).
  float scaleFactor() const;
  /// The same for any screen size.
  float scaleFactorFor(Vec2 screen) const;

  void awake() override;
  static void describe(Describe<Canvas>& d);
};

}  // namespace eng
