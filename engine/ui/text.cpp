/*
 * Turns a text element's string into styled runs and registers its fields and alignment names for
 * reflection.
 */
#include "engine/ui/text.h"

namespace eng {
namespace {
// The names are registered during static initialisation, through the lambda that sets this
// constant.
const bool kAnchorNames = [] {
  describeEnum<TextAnchor>({{TextAnchor::UpperLeft, "UpperLeft"},
                            {TextAnchor::UpperCenter, "UpperCenter"},
                            {TextAnchor::UpperRight, "UpperRight"},
                            {TextAnchor::MiddleLeft, "MiddleLeft"},
                            {TextAnchor::MiddleCenter, "MiddleCenter"},
                            {TextAnchor::MiddleRight, "MiddleRight"},
                            {TextAnchor::LowerLeft, "LowerLeft"},
                            {TextAnchor::LowerCenter, "LowerCenter"},
                            {TextAnchor::LowerRight, "LowerRight"}});
  return true;
}();
}  // namespace

// Empty text gives no runs either way. With rich text off there is one plain run, whose size stays
// 0, so it takes the element's own font size.
std::vector<TextRun> Text::runs() const {
  if (richText) return RichText::parse(text, color);
  if (text.empty()) return {};
  return {TextRun{text, color}};
}

void Text::describe(Describe<Text>& d) {
  (void)kAnchorNames;
  d.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("richText", &Text::richText)
      .field("raycastTarget", &Text::raycastTarget);
}

ENG_REGISTER(Text);

}  // namespace eng
