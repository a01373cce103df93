/*
 * Buys from the main menu's store panel and follows the result through coins, message dialogs and
 * stored grants. A purchase takes coins from Preferences and adds to StoreGrants; a later level
 * start in scene 3 turns the grant into extra seconds or armour and uses it up. Restarts between
 * the steps show which of these values really reached the saved store.
 */
#include <gtest/gtest.h>

#include "engine/services/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shell/store_grant_applier.h"
#include "shell/store_grants.h"
#include "shell/store_manager.h"
#include "state/game_manager.h"
#include "state/level_manager.h"
#include "state/preferences.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using Store = test::Shell;

// The shipped store panel of the main menu, opened.
StoreManager& openStore(Store& t, eng::World& w) {
  // The scene gets a frame to start before the button is clicked, and the panel gets one to open.
  // The returned reference belongs to the loaded scene and must not be used after another load.
  // EXPECT stands in for ASSERT because the latter cannot be used in a function that returns a
  // value.
  eng::Status s = eng::SceneManager::of(w).loadNow(1);
  EXPECT_TRUE(s) << s.error();
  w.stepFrames(1);
  EXPECT_TRUE(eng::Ui::of(w).click("Canvas/Menu/StoreButton"));
  w.stepFrames(1);
  (void)t;
  return *w.findObjectOfType<StoreManager>();
}

std::string coinText(StoreManager& s) { return s.Coins->text; }

// With a price of 500, say, 500 coins buy the item and leave 0, 499 buy nothing and stay 499, and
// 750 leave 250. The first two cases pin the limit: having exactly the price is enough.
TEST_F(Store, BuyingSpendsThePriceOrShowsTheNotEnoughMessage) {
  struct Case {
    int coinsAbovePrice;
    bool bought;
  };
  for (Case c : {Case{0, true}, Case{-1, false}, Case{250, true}}) {
    SCOPED_TRACE("coins - price = " + std::to_string(c.coinsAbovePrice));
    newProcess();
    eng::PlayerPrefs::deleteAll();
    StoreManager& store = openStore(*this, world);
    const VirtualItem& item = store.VirtualItems[0];
    const int start = item.Price + c.coinsAbovePrice;
    Preferences::Instance().Coins(start);
    // The coins were set past the panel, so its text is brought up to date before the purchase.
    store.UpdateCoins();
    ASSERT_TRUE(click("Canvas/StorePanel/Box/Item1"));
    const int left = c.bought ? start - item.Price : start;
    EXPECT_EQ(Preferences::Instance().Coins(), left);
    EXPECT_EQ(coinText(store), std::to_string(left));
    // Dialog 0 reports a purchase and dialog 1 a shortage; exactly one of them may open.
    EXPECT_EQ(store.MessageDialogue[0]->activeSelf(), c.bought);
    EXPECT_EQ(store.MessageDialogue[1]->activeSelf(), !c.bought);
    EXPECT_EQ(StoreGrants::amount(item.ItemKey), c.bought ? item.AmountToGive : 0);
    newProcess();
    EXPECT_EQ(Preferences::Instance().Coins(), left) << "the saved total";
  }
}

TEST_F(Store, BuyingAgainSpendsAgainAndAddsToTheGrant) {
  StoreManager& store = openStore(*this, world);
  const VirtualItem& item = store.VirtualItems[1];
  Preferences::Instance().Coins(item.Price * 2 + 5);
  // Item numbers count from 1, so 2 sells VirtualItems[1]. The purse holds two prices plus 5, so
  // the third attempt finds only 5 coins and must change nothing.
  store.PurchaseVirtualItem(2);
  click("Canvas/StorePanel/PurchaseDone/Box/Back");
  store.PurchaseVirtualItem(2);
  EXPECT_EQ(Preferences::Instance().Coins(), 5);
  EXPECT_EQ(StoreGrants::amount(item.ItemKey), 2 * item.AmountToGive);
  store.PurchaseVirtualItem(2);
  EXPECT_EQ(Preferences::Instance().Coins(), 5);
  EXPECT_TRUE(store.MessageDialogue[1]->activeSelf());
}

TEST_F(Store, ACoinPackOnlyRefreshesTheCoinText) {
  StoreManager& store = openStore(*this, world);
  // Written to the field directly, because the setter would save all keys and disturb the count of
  // writes taken next.
  Preferences::Instance()._coins = 777;  // changed behind the store's back
  const int prefsWrites = int(eng::PlayerPrefs::calls().size());
  ASSERT_TRUE(click("Canvas/StorePanel/Box/Pack1"));
  EXPECT_EQ(coinText(store), "777");
  EXPECT_EQ(Preferences::Instance().Coins(), 777);
  EXPECT_EQ(int(eng::PlayerPrefs::calls().size()), prefsWrites) << "nothing saved";
  EXPECT_FALSE(store.MessageDialogue[0]->activeSelf());
  EXPECT_FALSE(store.MessageDialogue[1]->activeSelf());
}

TEST_F(Store, AnItemOfAnUnknownKeyIsNotSold) {
  StoreManager& store = openStore(*this, world);
  store.VirtualItems[0].ItemKey = "jetpack";
  // Plenty of coins, so that a shortage is not the reason for the refusal.
  Preferences::Instance().Coins(100000);
  store.PurchaseVirtualItem(1);
  EXPECT_EQ(Preferences::Instance().Coins(), 100000);
  // A number beyond the list is ignored in the same way and costs nothing.
  store.PurchaseVirtualItem(99);
  EXPECT_EQ(Preferences::Instance().Coins(), 100000);
}

// A grant bought in one run is spent in a level of the next run: extra seconds only on a
// timed level (an untimed one keeps them), armour on the next level whatever it is.
TEST_F(Store, AGrantSurvivesARestartAndIsUsedInTheNextLevel) {
  StoreGrants::add(StoreGrants::kExtraTime, 30);
  StoreGrants::add(StoreGrants::kArmour, 50);
  // Puts both grants on disk before the restart, so the levels below find them only through the
  // saved store.
  ASSERT_TRUE(eng::PlayerPrefs::save());
  newProcess();

  auto startLevel = [&](int level) -> LevelManager& {
    // The level number must be set before the load, because the level manager takes it up when the
    // scene starts. Each call replaces the scene, so a reference from an earlier call is dead
    // afterwards.
    GameManager::Instance().CurrentLevel = level;
    eng::Status s = eng::SceneManager::of(world).loadNow(3);
    EXPECT_TRUE(s) << s.error();
    step();
    return *world.findObjectOfType<LevelManager>();
  };
  LevelManager& untimed = startLevel(1);
  ASSERT_FALSE(untimed.timerEnabled());
  // Armour of 50 adds 50 / 100 to the normal health of 1, giving 1.5. It is spent at once, so the
  // second level starts at 1 again.
  EXPECT_FLOAT_EQ(GameManager::Instance().playerhealthamount, 1.5f);
  EXPECT_EQ(StoreGrants::amount(StoreGrants::kArmour), 0);
  EXPECT_EQ(StoreGrants::amount(StoreGrants::kExtraTime), 30) << "kept for a timed level";
  EXPECT_TRUE(shown("Canvas/Shell/StoreBonus"));

  int timedLevel = 0;
  // Keeps the last timed level as a number counted from 1; 0 would mean that there is none.
  for (size_t i = 0; i < untimed.Levels.size(); ++i)
    if (untimed.Levels[i].isTimeBased) timedLevel = int(i) + 1;
  ASSERT_GT(timedLevel, 0);
  // Copied from the level's record before the restart. A level of 120 s would show 120 + 30 - 1 =
  // 149 after its start.
  const float length = untimed.Levels[size_t(timedLevel - 1)].LevelTime;
  newProcess();
  LevelManager& timed = startLevel(timedLevel);
  // One tick of the countdown ran at the start.
  EXPECT_FLOAT_EQ(timed.LevelTime, length + 30 - 1);
  EXPECT_FLOAT_EQ(GameManager::Instance().playerhealthamount, 1.f);
  newProcess();
  EXPECT_EQ(StoreGrants::amount(StoreGrants::kExtraTime), 0) << "spent, and the store was saved";
}

}  // namespace
}  // namespace game
