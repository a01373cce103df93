#include "state/hit_flash.h"

#include "state/game_manager.h"

namespace game {

ENG_REGISTER(HitFlash);

void HitFlash::start() { last_ = GameManager::Instance().playerhealthamount; }

void HitFlash::update() {
  const float h = GameManager::Instance().playerhealthamount;
  if (h > last_) last_ = h;  // a new level restored the health
  if (last_ - h >= step - 1e-6f) {
    last_ = h;
    if (gui) gui->HittedBullet();
  }
}

void HitFlash::describe(eng::Describe<HitFlash>& d) { d.field("gui", &HitFlash::gui).field("step", &HitFlash::step); }

}  // namespace game
