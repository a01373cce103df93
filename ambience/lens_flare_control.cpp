/*
 * Moves the flare's brightness up and down by a signed rate that flips at two thresholds.
 */
#include "ambience/lens_flare_control.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(LensFlareControl);

void LensFlareControl::awake() {
  lFlare = gameObject().get<eng::LensFlare>();
  val = 0.5f;
}

void LensFlareControl::update() {
  eng::LensFlare* f = lFlare.get();
  if (!f) return;
  // Between the thresholds val keeps its sign, so a ramp runs its full way. The test precedes the
  // step, so brightness can end slightly past a threshold.
  if (f->brightness >= 1.3f)
    val = -0.5f;
  else if (f->brightness < 1.0f)
    val = 0.5f;
  f->brightness += world().time().deltaTime * val;
}

void LensFlareControl::describe(eng::Describe<LensFlareControl>& d) {
  d.field("lFlare", &LensFlareControl::lFlare).field("val", &LensFlareControl::val);
}

}  // namespace game
