#include "engine/ui/gui_text.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"

namespace eng {

Rect GUIText::screenRect() const {
  float w = float(Screen::width()), h = float(Screen::height());
  Vec3 p = transform().position();
  Vec2 point{p.x * w + pixelOffset.x, h - (p.y * h + pixelOffset.y)};
  // Without font metrics the box is estimated from the longest line; the platform aligns the
  // text inside it by the anchor, so the anchored edge is exact.
  std::string plain = RichText::plain(text);
  size_t longest = 0, lines = 1, cur = 0;
  for (char c : plain) {
    if (c == '\n')
      ++lines, cur = 0;
    else
      longest = std::max(longest, ++cur);
  }
  float size = float(std::max(fontSize, 1));
  float bw = float(longest) * size * 0.6f, bh = float(lines) * size * 1.25f;
  int a = int(anchor);
  float fx = float(a % 3) * 0.5f, fy = float(a / 3) * 0.5f;
  return {point.x - bw * fx, point.y - bh * fy, bw, bh};
}

void GUIText::onGUI() {
  Gui& gui = Gui::of(world());
  Color keep = gui.color;
  gui.color = {keep.r * color.r, keep.g * color.g, keep.b * color.b, keep.a * color.a};
  gui.label(screenRect(), text, fontSize, anchor, false);  // its box is only an estimate
  gui.color = keep;
}

void GUIText::describe(Describe<GUIText>& d) {
  d.field("text", &GUIText::text)
      .field("pixelOffset", &GUIText::pixelOffset)
      .field("fontSize", &GUIText::fontSize)
      .field("color", &GUIText::color)
      .field("anchor", &GUIText::anchor);
}

ENG_REGISTER(GUIText);

}  // namespace eng
