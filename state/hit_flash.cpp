#include "state/hit_flash.h"

#include "state/game_manager.h"

namespace game {

ENG_REGISTER(HitFlash);

void HitFlash::start() { primed_ = false; }

void HitFlash::update() {
  const float h = GameManager::Instance().playerhealthamount;
  // The level manager sets the health at its own start, which may come after this one's; the
  // first frame only takes the value, and a raised value (a new level) is taken as it is.
  if (!primed_ || h > last_) {
    last_ = h;
    primed_ = true;
    return;
  }
  if (last_ - h >= step - 1e-6f) {
    last_ = h;
    if (gui) gui->HittedBullet();
  }
}

void HitFlash::describe(eng::Describe<HitFlash>& d) { d.field("gui", &HitFlash::gui).field("step", &HitFlash::step); }

}  // namespace game
