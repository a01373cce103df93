/*
 * Keeps one non-negative count per known item key in PlayerPrefs; add raises it and take empties
 * it.
 */
#include "shell/store_grants.h"

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "engine/services/player_prefs.h"

namespace game {

bool StoreGrants::knows(std::string_view itemKey) { return itemKey == kExtraTime || itemKey == kArmour; }

std::string StoreGrants::prefKey(std::string_view itemKey) { return "store_" + std::string(itemKey); }

void StoreGrants::add(std::string_view itemKey, int amount) {
  if (!knows(itemKey) || amount <= 0) return;
  // The sum is formed in 64 bits, so a large total stops at INT_MAX instead of overflowing.
  const long long sum = (long long)StoreGrants::amount(itemKey) + amount;
  eng::PlayerPrefs::setInt(prefKey(itemKey), int(std::min<long long>(sum, INT_MAX)));
}

int StoreGrants::amount(std::string_view itemKey) {
  if (!knows(itemKey)) return 0;
  // A hand-edited store never yields a negative grant.
  return std::max(0, eng::PlayerPrefs::getInt(prefKey(itemKey), 0));
}

int StoreGrants::take(std::string_view itemKey) {
  const int n = amount(itemKey);
  if (n == 0) return 0;
  eng::PlayerPrefs::setInt(prefKey(itemKey), 0);
  // Saving the zero at once keeps a restart from giving the grant again. A failed save is logged
  // and the amount is still returned.
  if (auto st = eng::PlayerPrefs::save(); !st) eng::logError("StoreGrants: " + st.error());
  return n;
}

}  // namespace game
