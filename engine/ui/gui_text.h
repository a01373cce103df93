// Legacy screen-space text drawn through the overlay, placed at the object's position (x and
// y as fractions of the screen, origin bottom-left) plus a pixel offset, with its anchor
// deciding which corner or edge of the text sits on that point.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/rich_text.h"

namespace eng {

/// Overlay text.
class GUIText : public Component {
 public:
  std::string text;
  Vec2 pixelOffset{0, 0};  ///< pixels from the object's screen point, y up
  int fontSize = 14;       ///< pixels, 1..300
  Color color{1, 1, 1, 1};
  TextAnchor anchor = TextAnchor::UpperLeft;  ///< part of the text placed on the point

  /// The label rectangle drawn (pixels, origin top-left), sized from the font size.
  Rect screenRect() const;
  void onGUI() override;
  static void describe(Describe<GUIText>& d);
};

}  // namespace eng
