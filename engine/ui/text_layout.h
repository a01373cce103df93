// Lays rich-text runs out in lines for drawing: a new line at every '\n', and, in a box of a
// given width, word wrapping, so that a mission text written as one long sentence reads as a
// paragraph inside its panel. Measuring is the platform's (its font), passed in.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.h"

namespace eng {

/// One line of laid-out text.
struct TextLine {
  std::vector<TextRun> runs;  ///< in order; every run's size is set (the base size if it had none)
  std::vector<float> advances;  ///< how far each run moves the pen (the last one's spaces included)
  float width = 0;            ///< drawn width, without the spaces that end the line
  float height = 0;           ///< the largest size on the line, at least the base size
};

/// Line breaking of rich text.
class TextLayout {
 public:
  /// Width of `text` at font size `px`.
  using Measure = std::function<float(std::string_view text, float px)>;
  /// Breaks `runs` (base size `size`) into lines. With `width` > 0 a line ends before the
  /// word that would make it wider than `width`; a word wider than that on its own keeps a
  /// line of its own. Spaces where a line is broken are dropped.
  static std::vector<TextLine> lines(const std::vector<TextRun>& runs, float size, float width, const Measure& measure);
};

}  // namespace eng
