/*
 * Waits until a LevelManager exists, converts the saved grants into level time and health once,
 * and then only runs the notice's timer.
 */
#include "shell/store_grant_applier.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "shell/store_grants.h"
#include "state/game_manager.h"
#include "state/level_manager.h"

namespace game {

ENG_REGISTER(StoreGrantApplier);

void StoreGrantApplier::update() {
  const float now = world().time().unscaledTime;
  // This stands before the done test, since the notice has to be hidden in updates after the
  // grants were given. A negative noticeUntil means that none is showing.
  if (noticeUntil >= 0 && now >= noticeUntil) {
    if (Notice) Notice->setActive(false);
    noticeUntil = -1;
  }
  if (done) return;
  LevelManager* lm = world().findObjectOfType<LevelManager>();
  // The level manager sets the level up in its start; updates run after every start.
  if (!lm) return;
  done = true;
  std::string given;
  if (lm->timerEnabled()) {
    // take empties the grant, so it is called only for a timed level.
    if (int s = StoreGrants::take(StoreGrants::kExtraTime); s > 0) {
      lm->LevelTime += float(s);
      given += "+" + std::to_string(s) + " s on the clock";
    }
  }
  if (int a = StoreGrants::take(StoreGrants::kArmour); a > 0) {
    // Percent becomes a fraction of a full bar: 25 adds 0.25.
    GameManager::Instance().playerhealthamount += float(a) / 100.f;
    given += std::string(given.empty() ? "" : ", ") + "+" + std::to_string(a) + "% armour";
  }
  if (given.empty()) return;
  eng::log("Store bonus: " + given);
  if (NoticeText) NoticeText->text = "Store bonus: " + given;
  if (Notice) Notice->setActive(true);
  noticeUntil = now + NoticeSeconds;
}

void StoreGrantApplier::describe(eng::Describe<StoreGrantApplier>& d) {
  d.field("Notice", &StoreGrantApplier::Notice)
      .field("NoticeText", &StoreGrantApplier::NoticeText)
      .field("NoticeSeconds", &StoreGrantApplier::NoticeSeconds);
}

}  // namespace game
