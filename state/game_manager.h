// The game state of the running process: which level the gameplay scene plays, whether that
// level is lost, the player's health, the leaderboard id and the excavator's control flags.
// Level select writes CurrentLevel, LevelManager reads it at level start, the health and
// excavator components read and write the rest. Never saved: every launch starts fresh.
#pragma once

#include <string>

#include "engine/core/process.h"
#include "engine/core/reflect.h"

namespace game {

/// Process-wide game state, created with its defaults on first use of Instance().
class GameManager {
 public:
  /// The single instance (an eng::processObject): created on the first call and kept until the
  /// process ends. eng::resetProcess() puts its fields back to the defaults (the object stays
  /// the same); --inspect lists it as "GameManager".
  static GameManager& Instance();
  static constexpr const char* kProcessName = "GameManager";

  int CurrentLevel = 1;            ///< level the gameplay scene plays, 1 .. number of levels
  std::string GameStatus;          ///< empty (null) while undecided, "Loose" once lost; compared exactly
  int SessionStatus = 0;           ///< 1 once a level was launched from level select; nobody reads it
  float playerhealthamount = 100;  ///< player health as a fraction, 1 at each level start; <= 0 is dead
  std::string leaderboardID;       ///< leaderboard that the coin total is reported to (from settings.json)
  bool isfirsttime = false;        ///< true once the rating dialog has started in this process
  bool Exc_Body = false;           ///< the player touches the excavator's body slider
  bool Exc_Elbow = false;          ///< the player touches the elbow slider
  bool Exc_Arm = false;            ///< the player touches the arm slider
  bool Exc_Hands = false;          ///< the player touches the hand (bucket) slider
  bool inHand = false;             ///< a load is in the bucket
  bool Exc_Down = false;           ///< the bucket is tipped down (set from the hand angle)
  bool At_location = false;        ///< the excavator is at the unloading place

  /// True when GameStatus is exactly "Loose".
  bool isLost() const { return GameStatus == "Loose"; }

  static void describe(eng::Describe<GameManager>& d);

 private:
  GameManager();
  friend struct eng::ProcessAccess;
};

}  // namespace game
