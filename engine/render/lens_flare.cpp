/*
 * Moves the flare's visibility at a steady rate and registers its settings for access by name.
 */
#include "engine/render/lens_flare.h"

namespace eng {

// The step is fadeSpeed * dt: speed 3 and 0.1 seconds give 0.3, so a full fade takes about a third
// of a second.
void LensFlare::fade(bool visible, float dt) {
  visibility = moveTowards(visibility, visible ? 1.f : 0.f, fadeSpeed * dt);
}

void LensFlare::describe(Describe<LensFlare>& d) {
  d.field("brightness", &LensFlare::brightness)
      .field("color", &LensFlare::color)
      .field("fadeSpeed", &LensFlare::fadeSpeed)
      .field("directional", &LensFlare::directional)
      .property<bool>(
          "enabled", [](const LensFlare& l) { return l.enabled(); },
          [](LensFlare& l, const bool& on) { l.setEnabled(on); });
}

ENG_REGISTER(LensFlare);

}  // namespace eng
