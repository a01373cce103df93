/*
 * Keeps five integers in one process-wide object and copies them to and from the engine's
 * key-value preferences store. Instance() fills the object from the store on first use, and the
 * setters assign one field and then call Save. The loaded_ flag ties a process reset to a fresh
 * load.
 */
#include "state/preferences.h"

#include "engine/core/process.h"
#include "engine/core/reflect_json.h"
#include "engine/services/player_prefs.h"

namespace game {

Preferences& Preferences::Instance() {
  Preferences& p = eng::processObject<Preferences>();
  if (!p.loaded_) {
    p.loaded_ = true;
    p.Load();
  }
  return p;
}

// Assigning a default-built object also puts loaded_ back to false, which is what makes the next
// Instance() read the store again.
void Preferences::processReset() { *this = Preferences(); }

eng::Json Preferences::processDump() const {
  eng::WriteContext ctx;
  // Goes through Instance() instead of this, so a dump taken before first use still shows stored
  // values.
  return eng::writeFields(eng::recordType<Preferences>(), &Instance(), ctx);
}

void Preferences::Load() {
  _isRate = eng::PlayerPrefs::getInt("israte", 0);
  _level = eng::PlayerPrefs::getInt("level", 1);
  _coins = eng::PlayerPrefs::getInt("coins", 0);
  _rateUs = eng::PlayerPrefs::getInt("rateUs", 1);
  _ads = eng::PlayerPrefs::getInt("ads", 0);
}

void Preferences::Save() {
  eng::PlayerPrefs::setInt("israte", _isRate);
  eng::PlayerPrefs::setInt("level", _level);
  eng::PlayerPrefs::setInt("coins", _coins);
  eng::PlayerPrefs::setInt("rateUs", _rateUs);
  eng::PlayerPrefs::setInt("ads", _ads);
  // A failed save is logged by the store, and the changes stay pending for the next save.
  (void)eng::PlayerPrefs::save();
}

void Preferences::Reset() {
  eng::PlayerPrefs::deleteAll();
  (void)eng::PlayerPrefs::save();  // logged by the store on failure
  // With the keys gone, Load falls back to its defaults: level 1, rateUs 1, the rest 0.
  Load();
}

void Preferences::Level(int v) {
  _level = v;
  Save();
}
void Preferences::Coins(int v) {
  _coins = v;
  Save();
}
void Preferences::RateUs(int v) {
  _rateUs = v;
  Save();
}
void Preferences::RemoveAds(int v) {
  _ads = v;
  Save();
}
void Preferences::isRate(int v) {
  _isRate = v;
  Save();
}

void Preferences::describe(eng::Describe<Preferences>& d) {
  d.field("_level", &Preferences::_level)
      .field("_coins", &Preferences::_coins)
      .field("_rateUs", &Preferences::_rateUs)
      .field("_ads", &Preferences::_ads)
      .field("_isRate", &Preferences::_isRate);
}

}  // namespace game
