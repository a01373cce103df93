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
  const GameManager& gm = GameManager::Instance();
  LevelState st{gm.CurrentLevel, gm.isLost() ? "Loose" : ""};
  if (const LevelManager* lm = world.findObjectOfType<LevelManager>()) {
    st.level = lm->current();
    if (lm->decided()) st.status = lm->won() ? "Won" : "Loose";
  }
  return st;
}

}  // namespace game
