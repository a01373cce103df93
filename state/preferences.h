// The player's saved progress: the highest unlocked level, the coin total and three stored
// flags, mirrored to the preferences store. Level select reads Level, the level manager raises
// Level and Coins, the coin store spends Coins. Every change rewrites all five keys and
// flushes the store at once, so a crash never loses a reward that was shown.
#pragma once

#include "engine/core/process.h"
#include "engine/core/reflect.h"

namespace game {

/// Process-wide saved progress; loaded from the store on first use of Instance().
class Preferences {
 public:
  /// The single instance (an eng::processObject). The first call creates it, runs Load and
  /// keeps it. After eng::resetProcess() the next call loads it again from the store (same
  /// object): the store's folder may change between the reset and that call.
  static Preferences& Instance();
  static constexpr const char* kProcessName = "Preferences";
  /// What resetProcess() does: the defaults, loaded again at the next Instance().
  void processReset();
  /// The fields for --inspect (loaded first, as Instance() would).
  eng::Json processDump() const;

  /// Reads "israte", "level", "coins", "rateUs", "ads" (in that order) with their defaults.
  void Load();
  /// Writes the five fields under their keys in the same order, then flushes the store.
  void Save();
  /// Deletes every key of the store (the rating prompt's keys too), flushes, then Load.
  void Reset();

  /// Highest unlocked level, 1-based. The setter saves.
  int Level() const { return _level; }
  void Level(int v);
  /// Coin total. The setter saves.
  int Coins() const { return _coins; }
  void Coins(int v);
  /// Stored rating flag (no behaviour consults it). The setter saves.
  int RateUs() const { return _rateUs; }
  void RateUs(int v);
  /// Stored ads flag (no behaviour consults it). The setter saves.
  int RemoveAds() const { return _ads; }
  void RemoveAds(int v);
  /// Stored rating flag (no behaviour consults it). The setter saves.
  int isRate() const { return _isRate; }
  void isRate(int v);

  static void describe(eng::Describe<Preferences>& d);

  // Fields are public so that callers may change one and call Save right after.
  int _level = 1;   ///< highest unlocked level, 1-based
  int _coins = 0;   ///< coin total
  int _rateUs = 1;  ///< stored rating flag
  int _ads = 0;     ///< stored ads flag
  int _isRate = 0;  ///< stored rating flag

 private:
  Preferences() = default;
  bool loaded_ = false;  ///< false until Instance() ran Load (again after a reset)
  friend struct eng::ProcessAccess;
};

}  // namespace game
