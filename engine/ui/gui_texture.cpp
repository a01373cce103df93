/*
 * Draws its texture from onGUI by tinting the shared Gui for one call, at a rectangle converted
 * from bottom-left to top-left origin.
 */
#include "engine/ui/gui_texture.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"

namespace eng {

Rect GUITexture::screenRect() const {
  float w = float(Screen::width()), h = float(Screen::height());
  Vec3 p = transform().position();
  float x = p.x * w + pixelInset.x;
  float y = p.y * h + pixelInset.y;
  // The top edge is flipped, not the bottom: with h 600, y 310 and height 64 the result is 600 -
  // 374 = 226.
  return {x, h - (y + pixelInset.height), pixelInset.width, pixelInset.height};
}

void GUITexture::onGUI() {
  if (color.a <= 0) return;
  Gui& gui = Gui::of(world());
  Color keep = gui.color;
  gui.color = {keep.r * color.r, keep.g * color.g, keep.b * color.b, keep.a * color.a};
  gui.drawTexture(screenRect(), texture);
  // Gui::color is shared by everything drawn later in the pass, so the tint must not leak.
  gui.color = keep;
}

void GUITexture::describe(Describe<GUITexture>& d) {
  d.field("texture", &GUITexture::texture)
      .field("color", &GUITexture::color)
      .field("pixelInset", &GUITexture::pixelInset);
}

ENG_REGISTER(GUITexture);

}  // namespace eng
