/*
 * Converts overlay positions and sizes in place, once at start; a second run would multiply the
 * already scaled values again.
 */
#include "shell/gui_scale.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/services/screen.h"
#include "engine/ui/gui_text.h"
#include "engine/ui/gui_texture.h"

namespace game {

ENG_REGISTER(GuiScale);

void GuiScale::start() {
  // A 1200 x 960 screen gives sx = 1.5 and sy = 2.
  const float sx = float(eng::Screen::width()) / 800.f, sy = float(eng::Screen::height()) / 480.f;
  for (eng::GUITexture* t : gameObject().getAllInChildren<eng::GUITexture>()) {
    eng::Rect& r = t->pixelInset;
    r = {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
  }
  for (eng::GUIText* t : gameObject().getAllInChildren<eng::GUIText>()) {
    t->pixelOffset = {t->pixelOffset.x * sx, t->pixelOffset.y * sy};
    // Rounds down to a whole size: 15 at factor 1.5 is 22.5 and becomes 22.
    t->fontSize = int(std::floor(sx * float(t->fontSize)));
    fsize = t->fontSize;
  }
}

void GuiScale::describe(eng::Describe<GuiScale>& d) { d.field("fsize", &GuiScale::fsize); }

}  // namespace game
