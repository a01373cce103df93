// The game's fixed settings from assets/settings.json: the leaderboard id that the coin total
// is reported to, and the store and privacy addresses the menus open in the browser.
// GameManager takes its leaderboardID from here; the shell's menus read the addresses.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/result.h"

namespace game {

/// Settings of the shipped game (not of the machine); read once per process.
struct GameSettings {
  std::string leaderboardID = "robodig.coins.total";  ///< opaque id of the coin leaderboard
  std::string developerPage;                          ///< http(s) address of the developer's store page
  std::string storePage;                              ///< http(s) address of this game's own store page
  std::vector<std::string> privacyPages;              ///< http(s) addresses of the privacy notices (1 to 3)
  std::vector<std::string> promotionPages;            ///< http(s) store pages of the exit dialog's promotions, in order

  /// The settings of assets/settings.json under the current asset root, read on first use.
  /// A missing or broken file logs an error naming the file and the bad place, and the
  /// built-in values above are used.
  static const GameSettings& get();
  /// Reads a settings file; the error names the file and the JSON pointer of the bad value.
  static eng::Result<GameSettings> load(const std::string& file);

  static void describe(eng::Describe<GameSettings>& d);
};

}  // namespace game
