// What the program needs of the game's process-wide objects: the --level hook that picks the
// level the gameplay scene starts, and the level state for the --trace "level" lines. The
// --inspect dump of GameManager, Preferences and GlobalEngine is eng::processObjectsJson():
// they are eng::processObject's that name themselves.
#pragma once

#include <string>

#include "engine/core/result.h"
#include "engine/core/world.h"

namespace game {

/// Makes the next load of the gameplay scene start level `level` (sets
/// GameManager::Instance().CurrentLevel). Call it after any eng::resetProcess() (--fresh).
/// An error for a level below 1; the upper bound is checked by the level manager, which
/// knows how many levels the scene holds.
eng::Status setStartLevel(int level);

/// The level being played and its result, for the --trace "level" lines.
struct LevelState {
  int level = 0;       ///< level number; 0 when no level runs (no started LevelManager)
  std::string status;  ///< "" while undecided, "Won" or "Loose" once the level was decided
};
/// Reads the LevelManager of `world` (if any) and the game state.
LevelState levelState(eng::World& world);

}  // namespace game
