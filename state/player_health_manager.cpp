/*
 * Turns hits into losses of the one health value in GameManager, which the player's forms share.
 * The damage methods end in hurt(), which lowers the health, redraws the bar and, at zero, marks
 * the level lost and asks LevelManager to decide.
 */
#include "state/player_health_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "state/game_manager.h"
#include "state/level_manager.h"

namespace game {

ENG_REGISTER(PlayerHealthManager);

void PlayerHealthManager::start() {
  if (PlayerHealth) PlayerHealth->fillAmount = 1;
}

// From full health, death takes about 100 hits, or 34 for the excavator (1 / 0.03 = 33.3).
void PlayerHealthManager::OnDamage() { hurt(gameObject().name == "excavator" ? 0.03f : 0.01f); }

void PlayerHealthManager::TakeDamage(int, eng::GameObject*) { OnDamage(); }

bool PlayerHealthManager::IsDead() const { return GameManager::Instance().playerhealthamount <= 0; }

void PlayerHealthManager::OnDamageBullet() { hurt(0.0006f); }

void PlayerHealthManager::hurt(float d) {
  GameManager& gm = GameManager::Instance();
  gm.playerhealthamount = gm.playerhealthamount - d;
  // The image clamps what it draws, so a negative health shows as an empty bar.
  if (PlayerHealth) PlayerHealth->fillAmount = gm.playerhealthamount;
  // isdead belongs to this component alone, so another form may report the same death;
  // OnLevelCheck ignores the repeat.
  if (gm.playerhealthamount <= 0 && !isdead) {
    isdead = true;
    if (eng::AudioSource* s = gameObject().get<eng::AudioSource>()) s->play();
    gm.GameStatus = "Loose";
    if (LevelManager* lm = world().findObjectOfType<LevelManager>()) lm->OnLevelCheck();
  }
}

void PlayerHealthManager::describe(eng::Describe<PlayerHealthManager>& d) {
  d.field("PlayerHealth", &PlayerHealthManager::PlayerHealth)
      .field("isdead", &PlayerHealthManager::isdead)
      .method("OnDamage", &PlayerHealthManager::OnDamage)
      .method("OnDamageBullet", &PlayerHealthManager::OnDamageBullet);
}

}  // namespace game
