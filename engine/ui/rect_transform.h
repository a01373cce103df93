// The 2D layout of a UI element, a component beside the object's Transform: anchors in the
// parent's rectangle, pivot, position from the anchors and size change. The Ui module and
// the drawing code turn it into a screen rectangle; the Transform's local scale scales the
// element about its pivot and its z rotation is passed on for drawing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class Canvas;

/// Where an element's local space lies on the screen: screen = offset + scale * local, with
/// the element's rectangle spanning local (0, 0) to `size`. Pixels, origin bottom-left.
struct UiFrame {
  Vec2 offset{0};
  Vec2 scale{1};
  Vec2 size{0};        ///< canvas units
  float rotation = 0;  ///< degrees about z, summed down the hierarchy (drawing only)

  /// The child's frame inside this one (a child without a RectTransform fills its parent).
  UiFrame child(const GameObject& child) const;
  /// Screen rectangle in pixels, origin top-left (for drawing and hit tests).
  Rect screenRect() const;
  /// The frame of a canvas: the whole screen, scaled by the canvas scale factor.
  static UiFrame ofCanvas(const Canvas& canvas);
};

/// Layout of one UI element.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};   ///< lower-left anchor as a fraction of the parent rectangle, 0..1
  Vec2 anchorMax{0.5f, 0.5f};   ///< upper-right anchor, 0..1
  Vec2 pivot{0.5f, 0.5f};       ///< point the element is placed and scaled about, fraction of its size
  Vec2 anchoredPosition{0, 0};  ///< canvas units from the anchor point to the pivot, y up
  Vec2 sizeDelta{100, 100};     ///< canvas units added to the anchor span (the size when anchors meet)

  /// This element's frame, found by walking up to its canvas.
  UiFrame frame() const;
  /// Screen rectangle in pixels, origin top-left.
  Rect screenRect() const { return frame().screenRect(); }
  /// Size in canvas units.
  Vec2 size() const { return frame().size; }
  /// Stretches the element over its whole parent.
  void fillParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }

  static void describe(Describe<RectTransform>& d);
};

}  // namespace eng
