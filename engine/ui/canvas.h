// The root of a scene's retained UI. Its elements are laid out in canvas units that are
// scaled to the screen from a reference resolution (the scene settings fill it in), so a
// layout made for one screen size keeps its proportions on others. Adding a canvas attaches
// the Ui module to its World.
//
// Layers of the screen, back to front: the 3D view; canvases ordered below kOverlayOrder (the
// HUD); the overlay that components draw from onGUI (crosshair, minimap, markers, touch
// sticks); canvases ordered at kOverlayOrder or above (modal panels: menus, results,
// prompts); last the engine's own top layer (the screen fader, advertising cards, toasts).
// A canvas nested under another draws in its parent's order unless it sets overrideSorting,
// which lifts its subtree into a layer of its own `sortingOrder`; pointer hits follow the same
// order, so a panel drawn in front also takes the press.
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
  /// Nested canvas: draw this subtree by its own `sortingOrder` rather than in the parent's.
  bool overrideSorting = false;

  /// Order at which the onGUI overlay draws: canvases below it draw under the overlay, those
  /// at or above it (modal panels) over it.
  static constexpr int kOverlayOrder = 100;

  /// Pixels per canvas unit for the current screen (times the player's UI scale).
  float scaleFactor() const;
  /// The same for any screen size.
  float scaleFactorFor(Vec2 screen) const;

  void awake() override;
  static void describe(Describe<Canvas>& d);
};

}  // namespace eng
