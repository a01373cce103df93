// What the coin store's items give, kept in the preferences store so that a purchase
// survives a restart until a level uses it:
//   "extra_time": seconds added to the countdown of the next timed level;
//   "armour":     extra health, in percent of a full bar, at the start of the next level.
// The store adds to them (StoreManager), the gameplay scene's StoreGrantApplier spends them.
#pragma once

#include <string>
#include <string_view>

namespace game {

/// Saved, not yet used store grants (keys "store_extra_time", "store_armour").
class StoreGrants {
 public:
  static constexpr const char* kExtraTime = "extra_time";
  static constexpr const char* kArmour = "armour";

  /// True for the item keys above.
  static bool knows(std::string_view itemKey);
  /// Adds `amount` (>= 0) to what `itemKey` holds; the caller's next save flushes it.
  static void add(std::string_view itemKey, int amount);
  /// What `itemKey` holds now (0 for none or an unknown key).
  static int amount(std::string_view itemKey);
  /// Returns what `itemKey` holds and sets it to 0, saving the store at once.
  static int take(std::string_view itemKey);
  /// Preferences store key of an item key.
  static std::string prefKey(std::string_view itemKey);
};

}  // namespace game
