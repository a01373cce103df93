/*
 * Checks what of the game's state outlives a restart and what returns to its defaults. The tests
 * change Preferences through its singleton and compare the calls PlayerPrefs recorded with the
 * expected writes. The fixture's newProcess() acts as a restart inside one test, so values read
 * after it must come from the store, not from memory. GameManager and GlobalEngine have no such
 * backing here and are expected to start over. A recorded call list has to be cleared right before
 * the step under test, or earlier writes would be compared too. The last test loads the shipped
 * settings file, then a series of broken ones.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/reflect_json.h"
#include "engine/services/player_prefs.h"
#include "game/process_state.h"
#include "state/game_manager.h"
#include "state/game_settings.h"
#include "state/global_engine.h"
#include "state/preferences.h"
#include "tests/state/saved_store.h"

namespace game {
namespace {

using eng::PlayerPrefs;
using Prefs = game::test::SavedStore;

// The five keys in the order they are written, with the values of `p`.
std::vector<std::string> fullSave(const Preferences& p) {
  // The whole list is compared at once, so a missing, repeated or reordered write fails, as does a
  // second flush. With level 4 set on an empty store it expects israte 0, level 4, coins 0, rateUs
  // 1, ads 0, then one save.
  return {"setInt israte " + std::to_string(p._isRate), "setInt level " + std::to_string(p._level),
          "setInt coins " + std::to_string(p._coins),   "setInt rateUs " + std::to_string(p._rateUs),
          "setInt ads " + std::to_string(p._ads),       "save"};
}

TEST_F(Prefs, EmptyStoreGivesTheDefaults) {
  Preferences& p = Preferences::Instance();
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.RateUs(), 1);
  EXPECT_EQ(p.RemoveAds(), 0);
  EXPECT_EQ(p.isRate(), 0);
  // Loading alone writes nothing.
  EXPECT_FALSE(PlayerPrefs::hasKey("level"));
}

TEST_F(Prefs, StoreWithOnlyCoinsFillsTheRestAndTheNextSaveWritesAllFive) {
  // Written straight to PlayerPrefs, because a Preferences setter would write the other four keys
  // as well.
  PlayerPrefs::setInt("coins", 1200);
  ASSERT_TRUE(PlayerPrefs::save());
  newProcess();

  Preferences& p = Preferences::Instance();
  EXPECT_EQ(p.Coins(), 1200);
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.RateUs(), 1);
  EXPECT_EQ(p.RemoveAds(), 0);
  EXPECT_EQ(p.isRate(), 0);

  PlayerPrefs::clearCalls();
  p.Save();
  EXPECT_EQ(PlayerPrefs::calls(), fullSave(p));
  // The restart makes the key check look at what was flushed.
  newProcess();
  for (const char* key : {"israte", "level", "coins", "rateUs", "ads"}) EXPECT_TRUE(PlayerPrefs::hasKey(key)) << key;
}

// Pairs a setter with the getter that must show its effect. Each value in the table differs from
// the default (Level 4 against 1, RateUs 0 against 1), so a setter that did nothing would be
// noticed.
struct SetterCase {
  const char* name;
  std::function<void(Preferences&)> set;
  std::function<int(const Preferences&)> get;
  int value;
};

TEST_F(Prefs, EverySetterRewritesAllFiveKeysAndFlushes) {
  const std::vector<SetterCase> cases = {
      {"Level", [](Preferences& p) { p.Level(4); }, [](const Preferences& p) { return p.Level(); }, 4},
      {"Coins", [](Preferences& p) { p.Coins(6320); }, [](const Preferences& p) { return p.Coins(); }, 6320},
      {"RateUs", [](Preferences& p) { p.RateUs(0); }, [](const Preferences& p) { return p.RateUs(); }, 0},
      {"RemoveAds", [](Preferences& p) { p.RemoveAds(1); }, [](const Preferences& p) { return p.RemoveAds(); }, 1},
      {"isRate", [](Preferences& p) { p.isRate(1); }, [](const Preferences& p) { return p.isRate(); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    newProcess();
    // The emptied store has to be saved before the second restart; otherwise the previous case's
    // values, such as level 4, would be loaded again and mix into this one.
    PlayerPrefs::deleteAll();
    ASSERT_TRUE(PlayerPrefs::save());
    newProcess();
    Preferences& p = Preferences::Instance();
    // Cleared after Instance(), so the list holds just what the setter causes.
    PlayerPrefs::clearCalls();
    c.set(p);
    EXPECT_EQ(c.get(p), c.value);
    EXPECT_EQ(PlayerPrefs::calls(), fullSave(p));
    // It reached the disk: a new process reads it back.
    newProcess();
    EXPECT_EQ(c.get(Preferences::Instance()), c.value);
  }
}

TEST_F(Prefs, ResetRemovesEveryKeyIncludingTheRatingPromptsAndLoadsTheDefaults) {
  Preferences& p = Preferences::Instance();
  p.Level(5);
  p.Coins(900);
  p.RemoveAds(1);
  // These two keys are not among the five that Preferences writes, so Reset must clear more than
  // its own fields.
  PlayerPrefs::setInt("NO_OF_TIMES_PLAYED", 7);
  PlayerPrefs::setInt("RATING_RESPONSE", 1);
  ASSERT_TRUE(PlayerPrefs::save());

  p.Reset();
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.RemoveAds(), 0);
  EXPECT_EQ(p.RateUs(), 1);
  // After the restart, a key that was removed in memory but not on disk would reappear.
  newProcess();
  EXPECT_FALSE(PlayerPrefs::hasKey("NO_OF_TIMES_PLAYED"));
  EXPECT_FALSE(PlayerPrefs::hasKey("RATING_RESPONSE"));
  EXPECT_FALSE(PlayerPrefs::hasKey("coins"));
  EXPECT_EQ(Preferences::Instance().Coins(), 0);
}

TEST_F(Prefs, ANewProcessStartsTheGameStateFromItsDefaultsButKeepsTheSavedProgress) {
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(gm.playerhealthamount, 100.f);
  // Each value set here differs from the default expected below, so a field that the restart
  // forgets to reset shows up.
  gm.CurrentLevel = 4;
  gm.GameStatus = "Loose";
  gm.SessionStatus = 1;
  gm.playerhealthamount = 0.25f;
  gm.isfirsttime = true;
  gm.Exc_Body = gm.Exc_Elbow = gm.Exc_Arm = gm.Exc_Hands = true;
  gm.inHand = gm.Exc_Down = gm.At_location = true;
  GlobalEngine::currentScene = 3;
  GlobalEngine::soundEnable = false;
  // This setter saves at once, which is why the 300 coins are still there at the end.
  Preferences::Instance().Coins(300);

  newProcess();
  GameManager& fresh = GameManager::Instance();
  EXPECT_EQ(&fresh, &gm) << "references taken before the reset stay valid";
  EXPECT_EQ(fresh.CurrentLevel, 1);
  EXPECT_EQ(fresh.GameStatus, "");
  EXPECT_EQ(fresh.SessionStatus, 0);
  EXPECT_EQ(fresh.playerhealthamount, 100.f);
  EXPECT_FALSE(fresh.isfirsttime);
  for (bool f : {fresh.Exc_Body, fresh.Exc_Elbow, fresh.Exc_Arm, fresh.Exc_Hands, fresh.inHand, fresh.Exc_Down,
                 fresh.At_location})
    EXPECT_FALSE(f);
  EXPECT_EQ(fresh.leaderboardID, "robodig.coins.total");
  EXPECT_EQ(GlobalEngine::currentScene, 0);
  EXPECT_TRUE(GlobalEngine::soundEnable);
  EXPECT_EQ(Preferences::Instance().Coins(), 300);
}

TEST_F(Prefs, StartLevelHookAndInspectDump) {
  // Level numbers start at 1, so 0 is refused, while 3 goes straight into GameManager without
  // loading a scene.
  EXPECT_FALSE(setStartLevel(0));
  ASSERT_TRUE(setStartLevel(3));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  Preferences::Instance().Coins(42);
  // The dump is keyed by type name and field name, so renaming a reflected field changes what
  // these lookups find.
  eng::Json dump = eng::processObjectsJson();
  EXPECT_EQ(dump["GameManager"]["CurrentLevel"], 3);
  EXPECT_EQ(dump["Preferences"]["_coins"], 42);
  EXPECT_EQ(dump["GlobalEngine"]["currentScene"], 0);
  EXPECT_EQ(dump["GlobalEngine"]["musicEnable"], true);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using Settings = game::test::SavedStore;

TEST_F(Settings, ShippedSettingsLoadAndBrokenOnesSayWhereAndWhat) {
  auto shipped = GameSettings::load(std::string(ROBODIG_SOURCE_ASSETS) + "/settings.json");
  ASSERT_TRUE(shipped) << shipped.error();
  EXPECT_FALSE(shipped->leaderboardID.empty());
  EXPECT_EQ(shipped->privacyPages.size(), 3u);

  struct Case {
    const char* text;
    const char* expected;  // part of the error
  };
  // The expected text is just a part of the message. The first input is 18 characters long, so the
  // parse error sits at column 19, one past its end. List positions count from 0: /privacyPages/1
  // is the second address. The last case shows that an unknown key is an error too.
  const Case cases[] = {
      {"{\"leaderboardID\": ", "bad.json: line 1, column 19"},
      {"{\"leaderboardID\": 5}", "bad.json: /leaderboardID"},
      {"{\"storePage\": \"file:///etc/passwd\"}", "bad.json: /storePage: expected an http:// or https:// address"},
      {"{\"privacyPages\": [\"https://a.example\", \"javascript:x\"]}", "bad.json: /privacyPages/1"},
      {"{\"leaderboard\": \"x\"}", "bad.json: "},
  };
  const std::string file = (dir_ / "bad.json").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // load() reads it. Opening it again for the next case truncates the old text.
    std::ofstream(file) << c.text;
    auto r = GameSettings::load(file);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
  }
}

}  // namespace
}  // namespace game
