#include "game/process_state.h"

#include "state/game_manager.h"
#include "state/level_manager.h"

namespace game {

eng::Status setStartLevel(int level) {
  if (level < 1) return eng::Error{"expected a level number of 1 or more, got " + std::to_string(level)};
  GameManager::Instance().CurrentLevel = level;
  return {};
}

LevelState levelState(eng::World& world) {
  // No level runs in a scene without a LevelManager, nor in a freshly loaded one whose level
  // start has not run yet (its Current is still the default, not the level to be played).
  const LevelManager* lm = world.findObjectOfType<LevelManager>();
  if (!lm || !lm->hasStarted()) return {};
  LevelState st{lm->current(), GameManager::Instance().isLost() ? "Loose" : ""};
  if (lm->decided()) st.status = lm->won() ? "Won" : "Loose";
  return st;
}

}  // namespace game
