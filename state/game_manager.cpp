/*
 * Builds the process-wide game state and names its fields for reflection. Creating the state reads
 * GameSettings, so the first Instance() call may also cause the settings file to be loaded.
 */
#include "state/game_manager.h"

#include "engine/core/process.h"
#include "state/game_settings.h"

namespace game {

// The id is not empty here: GameSettings::load refuses an empty one, and the fallback settings
// carry a built-in id.
GameManager::GameManager() : leaderboardID(GameSettings::get().leaderboardID) {}

// Reset in place: components keep references to the instance across the reset.
GameManager& GameManager::Instance() { return eng::processObject<GameManager>(); }

void GameManager::describe(eng::Describe<GameManager>& d) {
  d.field("CurrentLevel", &GameManager::CurrentLevel)
      .field("GameStatus", &GameManager::GameStatus)
      .field("SessionStatus", &GameManager::SessionStatus)
      .field("playerhealthamount", &GameManager::playerhealthamount)
      .field("leaderboardID", &GameManager::leaderboardID)
      .field("isfirsttime", &GameManager::isfirsttime)
      .field("Exc_Body", &GameManager::Exc_Body)
      .field("Exc_Elbow", &GameManager::Exc_Elbow)
      .field("Exc_Arm", &GameManager::Exc_Arm)
      .field("Exc_Hands", &GameManager::Exc_Hands)
      .field("inHand", &GameManager::inHand)
      .field("Exc_Down", &GameManager::Exc_Down)
      .field("At_location", &GameManager::At_location);
}

}  // namespace game
