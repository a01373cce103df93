/*
 * Draws the crosshair and computes the matching aim point in each GUI pass.
 */
#include "state/indicator.h"

#include "engine/core/world.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"

namespace game {

ENG_REGISTER(Indicator);

void Indicator::layout(int W, int H) {
  const int w = Crosshair ? Crosshair->width : 0;
  const int h = Crosshair ? Crosshair->height : 0;
  const float size = float(H) / 15.f;
  if (Crosshair)
    eng::Gui::of(world()).drawTexture(eng::Rect{float(W / 2 - w / 2 + cxx), float(H / 2 - h + cyy), size, size},
                                      Crosshair);
  // The centre of the drawn square, with y flipped to count from the bottom. For an 800 x 600
  // screen and a 64 x 64 image, the 40-pixel square starts at (368, 236), its centre is (388, 256)
  // from the top, and focus is (388, 344).
  focus = eng::Vec2{float(W / 2 - w / 2 + cxx) + float(H) / 30.f, float(h + H / 2 - cyy) - float(H) / 30.f};
}

void Indicator::onGUI() { layout(eng::Screen::width(), eng::Screen::height()); }

void Indicator::describe(eng::Describe<Indicator>& d) {
  d.field("Crosshair", &Indicator::Crosshair)
      .field("cxx", &Indicator::cxx)
      .field("cyy", &Indicator::cyy)
      .field("focus", &Indicator::focus);
}

}  // namespace game
