// The main menu's buttons and keys: play (to level select), exit, the developer's page and
// the leaderboard button. At start it shows the banner and undoes what the gameplay scene may
// have left behind (frozen time, paused audio); on Android the back key opens the exit dialog.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Component on the main menu screen.
class MainMenu : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> ExitDialog;  ///< the exit dialog object

  void start() override;
  void update() override;

  /// Play button: interstitial, then the level select scene (2).
  void PlayBtn();
  /// Quits the game.
  void Exit();
  /// Opens the developer's page in the store (settings.json "developerPage").
  void MoreFunBtn();
  /// Leaderboard button: does nothing.
  void OnShowLeaderBoard();

  static void describe(eng::Describe<MainMenu>& d);
};

}  // namespace game
