#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/services/player_settings.h"
#include "engine/services/screen.h"
#include "engine/ui/ui.h"

namespace eng {

float Canvas::scaleFactorFor(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blend in log space so that a screen twice as wide and half as tall comes out even.
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  // The player's UI scale (options screen) grows or shrinks every canvas alike.
  return std::exp2(lerp(lw, lh, clamp01(matchWidthOrHeight))) * PlayerSettings::uiScale();
}

float Canvas::scaleFactor() const { return scaleFactorFor({float(Screen::width()), float(Screen::height())}); }

void Canvas::awake() { Ui::of(world()); }

void Canvas::describe(Describe<Canvas>& d) {
  d.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("overrideSorting", &Canvas::overrideSorting);
}

ENG_REGISTER(Canvas);

}  // namespace eng
