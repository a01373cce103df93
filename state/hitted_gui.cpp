/*
 * Lights splash overlays on a hit and lets update fade them by frame time.
 */
#include "state/hitted_gui.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(HittedGUI);

void HittedGUI::flash(size_t i) {
  // Short lists and unassigned images are skipped, so a missing overlay costs only its own flash.
  if (i >= hittedGUI.size() || !hittedGUI[i]) return;
  // Sets the alpha instead of adding to it, so another hit restarts the fade.
  hittedGUI[i]->color = eng::Color{0.5f, 0.5f, 0.5f, 0.5f};
}

void HittedGUI::HittedBullet() {
  for (int n = 0; n < 2; ++n) flash(size_t(world().random().range(0, 5)));
}

void HittedGUI::HittedMissile() {
  for (size_t i = 0; i < hittedGUI.size(); ++i) flash(i);
}

void HittedGUI::update() {
  const float dt = world().time().deltaTime;
  for (auto& img : hittedGUI) {
    if (!img || img->color.a <= 0) continue;
    img->color = eng::Color{0.5f, 0.5f, 0.5f, img->color.a - 0.2f * dt};
  }
}

void HittedGUI::describe(eng::Describe<HittedGUI>& d) {
  d.field("hittedGUI", &HittedGUI::hittedGUI)
      .method("HittedBullet", &HittedGUI::HittedBullet)
      .method("HittedMissile", &HittedGUI::HittedMissile);
}

}  // namespace game
