// Rich text as UI texts and overlay labels carry it: <color=#rrggbbaa>...</color> (also
// #rrggbb and a few colour names), <b>, <i> and <size=n>, parsed into runs of one style each
// for the platform to draw. Malformed or unknown tags stay in the text as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

/// Where text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// A stretch of text drawn in one style.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool italic = false;
  float size = 0;  ///< font size in points; 0 keeps the element's own size
  bool operator==(const TextRun&) const = default;
};

/// Rich-text parsing.
class RichText {
 public:
  /// Splits `text` into runs; text outside any tag takes `base`. Adjacent runs of the same
  /// style are merged; empty runs are dropped.
  static std::vector<TextRun> parse(std::string_view text, Color base);
  /// The text with every recognised tag removed.
  static std::string plain(std::string_view text);
  /// Reads "#rgb", "#rrggbb", "#rrggbbaa" or a colour name ("red", "white", ...).
  static bool parseColor(std::string_view s, Color& out);
};

}  // namespace eng
