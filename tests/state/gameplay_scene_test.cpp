/*
 * Plays the gameplay scene from the source assets and checks panels, player forms, health and
 * scene changes. A test picks a level with load(), which puts the number into GameManager, loads
 * scene 3 and runs a frame so that LevelManager starts on it. From there it presses buttons by
 * their path or calls the manager directly, and each click is followed by a frame so its effects
 * can be checked. Loading a scene replaces its objects, so the manager has to be fetched again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui.h"
#include "state/game_manager.h"
#include "state/level_manager.h"
#include "state/player_health_manager.h"
#include "state/preferences.h"
#include "tests/state/saved_store.h"

namespace game {
namespace {

// The shipped gameplay scene, driven through its own buttons.
class Gameplay : public test::SavedStore {
 protected:
  Gameplay() { eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS); }

  LevelManager& load(int level) {
    // Set before the load, because LevelManager takes its level from here when it starts.
    GameManager::Instance().CurrentLevel = level;
    eng::Status s = eng::SceneManager::of(world).loadNow(3);
    EXPECT_TRUE(s) << s.error();
    step();
    return manager();
  }
  LevelManager& manager() {
    LevelManager* lm = world.findObjectOfType<LevelManager>();
    EXPECT_NE(lm, nullptr);
    return *lm;
  }
  bool click(const std::string& path) {
    bool ok = eng::Ui::of(world).click(path);
    // A scene load that the button asked for happens during this frame, so callers may look at the
    // result at once.
    step();
    return ok;
  }
  bool shown(const std::string& path) {
    eng::GameObject* g = eng::Ui::of(world).find(path);
    // A panel under an inactive parent counts as hidden, and so does a path that finds nothing.
    return g && g->activeInHierarchy();
  }
  int activeScene() { return eng::SceneManager::of(world).activeScene().index; }
};

// Every reference the designer set in the scene resolves (a typo would leave a null).
void expectNoNulls(const eng::Json& j, const std::string& where) {
  // The path grows with each step down, so a failure names the exact field, for instance
  // LevelManager/Levels/0/LevelObject.
  if (j.is_null()) ADD_FAILURE() << where << " is not set";
  if (j.is_object())
    for (auto& [k, v] : j.items()) expectNoNulls(v, where + "/" + k);
  if (j.is_array())
    for (size_t i = 0; i < j.size(); ++i) expectNoNulls(j[i], where + "/" + std::to_string(i));
}

TEST_F(Gameplay, EveryLevelStartsFromTheSceneWithEverythingItNeeds) {
  LevelManager& first = load(1);
  ASSERT_EQ(first.Levels.size(), 8u);  // six ground levels, then the two flying ones
  int timed = 0;
  for (const Level_Data& L : first.Levels) {
    timed += L.isTimeBased;
    EXPECT_GE(L.Objective, 1);
    EXPECT_FALSE(L.Instruction.empty());
    // After load(1) the first group may be active; any other active group fails. L is a reference
    // into the vector, which is what makes the address comparison valid.
    EXPECT_FALSE(L.LevelObject->activeSelf() && &L != &first.Levels[0]) << "groups wait for their level";
  }
  EXPECT_GE(timed, 2);
  eng::WriteContext ctx;
  expectNoNulls(eng::writeFields(*eng::Registry::of(first), &first, ctx), "LevelManager");

  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // This replaces the scene that `first` belongs to, so `first` must not be used from here on.
    // Level numbers count from 1 and the list from 0: level 8 is Levels[7].
    LevelManager& lm = load(n);
    EXPECT_EQ(lm.current(), n);
    EXPECT_TRUE(lm.Levels[size_t(n - 1)].LevelObject->activeSelf());
    EXPECT_TRUE(shown("Canvas/InstructionPanel"));
    EXPECT_EQ(shown("Canvas/Timer"), lm.Levels[size_t(n - 1)].isTimeBased);
    if (n <= 6) {
      // Relies on find() giving null for the excavator while the robot is the form in play.
      EXPECT_EQ(world.find("PlayerRig/Tank") != nullptr, n >= 2) << "levels 2 and up start in the excavator";
    } else {
      EXPECT_EQ(world.find("PlayerRig"), nullptr) << "the flying levels put the ground forms away";
      ASSERT_NE(world.find("Player"), nullptr);
      EXPECT_EQ(world.find("Player")->tag, "Player") << "the jet is the player";
      EXPECT_NE(world.findWithTag("Jet"), nullptr) << "the chase camera";
      step();
      for (const char* t : {"AmmoDisplay", "CombatButtons"}) {
        eng::GameObject* hud = world.find("Canvas/CombatHud");
        ASSERT_NE(hud, nullptr);
        const eng::Component* c = hud->getByTypeName(t);
        ASSERT_NE(c, nullptr) << t;
        // The cast is to a reference, so a component that is not a Behaviour throws and fails the
        // test instead of passing unnoticed.
        EXPECT_FALSE(dynamic_cast<const eng::Behaviour&>(*c).enabled()) << t << " has no use in the air";
      }
    }
  }
}

// A projectile's hit costs the form in play its share: the robot dies on the 101st hit, the
// excavator (its health on the part named "excavator") on the 34th.
TEST_F(Gameplay, TheFormInPlayLosesTheLevelAfterItsNumberOfHits) {
  struct Case {
    int level;
    const char* form;
    int hitsToLose;
  };
  for (const Case c : {Case{1, "Player", 101}, Case{2, "Tank", 34}}) {
    SCOPED_TRACE(c.form);
    load(c.level);
    // The level starts frozen behind this panel; closing it lets the game run.
    ASSERT_TRUE(click("Canvas/InstructionPanel/CloseButton"));
    // The first health in the scene, as an impact finds it.
    PlayerHealthManager* health = world.findObjectOfType<PlayerHealthManager>();
    ASSERT_NE(health, nullptr);
    ASSERT_NE(health->transform().parent(), nullptr);
    // The health may sit on the form itself or on a part directly below it, as with the excavator,
    // so both names are accepted.
    EXPECT_TRUE(health->gameObject().name == c.form || health->transform().parent()->gameObject().name == c.form)
        << "it belongs to the form in play";
    Damageable& door = *health;
    // Stops one hit short: for 101 the loop deals 100 hits, and the level must still be undecided
    // before the single hit that follows.
    for (int i = 1; i < c.hitsToLose; ++i) door.TakeDamage(1, nullptr);
    EXPECT_FALSE(GameManager::Instance().isLost()) << c.hitsToLose - 1 << " hits";
    EXPECT_FALSE(door.IsDead());
    door.TakeDamage(1, nullptr);
    EXPECT_TRUE(GameManager::Instance().isLost()) << c.hitsToLose << " hits";
    EXPECT_TRUE(door.IsDead());
  }
}

TEST_F(Gameplay, ButtonsPlayPauseAndLeaveThroughTheLevelManager) {
  load(2);
  EXPECT_EQ(world.time().timeScale, 0.f);
  ASSERT_TRUE(click("Canvas/InstructionPanel/CloseButton"));
  EXPECT_EQ(world.time().timeScale, 1.f);
  EXPECT_FALSE(shown("Canvas/InstructionPanel"));

  ASSERT_TRUE(click("Canvas/PauseButton"));
  EXPECT_EQ(world.time().timeScale, 0.f);
  EXPECT_TRUE(shown("Canvas/PauseMenu"));
  ASSERT_TRUE(click("Canvas/PauseMenu/ResumeButton"));
  EXPECT_EQ(world.time().timeScale, 1.f);
  EXPECT_FALSE(shown("Canvas/PauseMenu"));

  // Win level 2 of 6: the panel's next button starts level 3 in a fresh scene.
  LevelManager& lm = manager();
  // The id is kept because the next level destroys this manager. Comparing ids also works where a
  // new object happens to reuse the old address.
  const eng::ObjectId lmId = lm.id();
  lm.Objectives = 0;
  lm.OnLevelCheck();
  // The result panel appears 2 seconds after the level ends, so 2.2 is just past the wait.
  stepSeconds(2.2f);
  ASSERT_TRUE(shown("Canvas/LevelComplete"));
  ASSERT_TRUE(click("Canvas/LevelComplete/NextLevelButton"));
  // The next level uses the same scene index, so this alone does not prove a reload; the changed
  // manager id below does.
  EXPECT_EQ(activeScene(), 3);
  step();
  EXPECT_NE(manager().id(), lmId);
  EXPECT_EQ(manager().current(), 3);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);

  // Lose level 3: retry keeps the number; the main-menu button loads scene 1.
  ASSERT_TRUE(click("Canvas/InstructionPanel/CloseButton"));
  // The status must have exactly this spelling for the check to count as a loss.
  GameManager::Instance().GameStatus = "Loose";
  manager().OnLevelCheck();
  stepSeconds(2.2f);
  ASSERT_TRUE(shown("Canvas/LevelFailed"));
  ASSERT_TRUE(click("Canvas/LevelFailed/RetryButton"));
  step();
  EXPECT_EQ(activeScene(), 3);
  EXPECT_EQ(manager().current(), 3);
  EXPECT_EQ(GameManager::Instance().GameStatus, "") << "a retry starts undecided";

  ASSERT_TRUE(click("Canvas/InstructionPanel/CloseButton"));
  // The retry is still level 3, so this win leads to the ordinary LevelComplete panel, whose
  // main-menu button is tested here.
  manager().Objectives = 0;
  manager().OnLevelCheck();
  stepSeconds(2.2f);
  ASSERT_TRUE(click("Canvas/LevelComplete/MainMenuButton"));
  EXPECT_EQ(activeScene(), 1);
}

TEST_F(Gameplay, NextLevelOnTheLastLevelDoesNothing) {
  LevelManager& lm = load(8);
  lm.NextLevel();
  step();
  // The same manager, an unchanged level number and no loading screen together show that no scene
  // load was started.
  EXPECT_EQ(&manager(), &lm);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 8);
  EXPECT_FALSE(shown("Canvas/LoadingScreen"));
}

}  // namespace
}  // namespace game
