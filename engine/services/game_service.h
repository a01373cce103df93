// Local stand-in for a phone game service with leaderboards: a signed-in switch (a setting,
// on by default), score reports that append to a leaderboard file in the save folder and
// answer through a callback on the main loop, and a leaderboard screen request.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// One reported score.
struct LeaderboardEntry {
  std::string leaderboard;
  int64_t score = 0;
  int64_t time = 0;  ///< seconds since 1970 when it was reported
};

/// Static game service; eng::resetProcess() signs in again and drops pending replies (the
/// leaderboard file stays).
class GameService {
 public:
  /// Entries kept in the file; the oldest go first.
  static constexpr size_t kMaxEntries = 1000;

  static bool isSignedIn();
  static void setSignedIn(bool signedIn);

  /// Appends the score to the leaderboard file (temporary file, fsync, rename, so the old
  /// file survives any failure) and calls `done(success)` in the next ServicePump update.
  /// Not signed in, or the file cannot be written: done(false).
  static void reportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> done);
  /// Asks for the leaderboard screen (recorded; there is no screen on the desktop).
  static void showLeaderboard(const std::string& leaderboardId);

  /// leaderboard.json in the save folder (the preferences store's folder).
  static std::string leaderboardPath();
  /// Entries of the file for one leaderboard (all when `leaderboardId` is empty), oldest first.
  static Result<std::vector<LeaderboardEntry>> entries(const std::string& leaderboardId = {});

  /// Delivers pending replies (ServicePump).
  static void update();

  /// Every call ("reportScore board 1200", "showLeaderboard board").
  static const std::vector<std::string>& calls();
};

}  // namespace eng
