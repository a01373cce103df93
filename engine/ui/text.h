// A text element of the UI. With rich text on, <color=#rrggbbaa> and the other tags split
// it into runs of one style, which the draw list hands to the platform.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/rich_text.h"

namespace eng {

/// UI text.
class Text : public Component {
 public:
  std::string text;                        ///< the text, with tags when richText is on
  int fontSize = 14;                       ///< points in canvas units, 1..300
  Color color{0.196f, 0.196f, 0.196f, 1};  ///< colour outside any colour tag
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;       ///< parse tags; off shows them as written
  bool raycastTarget = true;  ///< catches the pointer (and passes it to the button it sits on)

  /// The text split into styled runs.
  std::vector<TextRun> runs() const;

  static void describe(Describe<Text>& d);
};

}  // namespace eng
