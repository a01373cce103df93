/*
 * Checks the level select in two settings: a six-button screen built in code for the locking rule,
 * and the shipped scene 2 for clicks, the loading bar and the ways back. The saved level goes into
 * Preferences before the screen is built or loaded, then frames are stepped and the buttons, the
 * pending load or the active scene are read. Preferences, the game manager and the platform are
 * shared by the whole process, so tests set the values they depend on, and the platform is put
 * back at the end.
 */
#include "shell/level_select.h"

#include <gtest/gtest.h>

#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/ui/button.h"
#include "shell/menu_navigator.h"
#include "state/game_manager.h"
#include "state/preferences.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using LevelSelectTest = test::Shell;

// A level select of six buttons, each with its lock mark, built in code.
struct SixLevels {
  LevelSelect* select = nullptr;
  std::vector<eng::Button*> buttons;
};
// Builds Level1 to Level6 under one root, with LevelButtons in the same order. The root stays
// inactive until the list and Locked are filled, so the component does not start on a half-built
// screen.
SixLevels makeSix(eng::World& w, bool locked) {
  SixLevels s;
  eng::GameObject& root = w.create("LevelSelect");
  root.setActive(false);
  s.select = root.addComponent<LevelSelect>();
  s.select->Locked = locked;
  for (int i = 0; i < 6; ++i) {
    eng::GameObject& b = w.create("Level" + std::to_string(i + 1), &root.transform());
    s.buttons.push_back(b.addComponent<eng::Button>());
    // Lock marks start hidden, so one that shows later was turned on by the screen.
    w.create("Lock", &b.transform()).setActive(false);
    s.select->LevelButtons.emplace_back(s.buttons.back());
  }
  root.setActive(true);
  return s;
}

TEST_F(LevelSelectTest, LevelsPastTheSavedOneAreLockedAndShowTheirLockMark) {
  struct Case {
    int saved;
    bool locked;
    int firstLocked;  // 1-based; 7 means none of the six
  };
  // Saved level 3 leaves 1 to 3 open and locks 4 to 6. Saved level 9 lies past the last button and
  // locks none, and the last case has Locked off, so level 1 still opens all six.
  for (Case c : {Case{1, true, 2}, Case{3, true, 4}, Case{6, true, 7}, Case{9, true, 7}, Case{1, false, 7}}) {
    SCOPED_TRACE("saved level " + std::to_string(c.saved) + (c.locked ? "" : ", Locked off"));
    Preferences::Instance().Level(c.saved);
    SixLevels s = makeSix(world, c.locked);
    step();
    EXPECT_EQ(s.select->currentlevel, c.saved);
    for (int n = 1; n <= 6; ++n) {
      // One flag drives both checks, so an open button must also have its mark hidden.
      const bool lockedHere = n >= c.firstLocked;
      EXPECT_EQ(s.buttons[size_t(n - 1)]->interactable, !lockedHere) << "level " << n;
      EXPECT_EQ(s.buttons[size_t(n - 1)]->gameObject().transform().find("Lock")->gameObject().activeSelf(), lockedHere);
    }
    // Clears this case's screen before the next one builds objects with the same names.
    world.destroy(s.select->gameObject());
    step();
  }
}

TEST_F(LevelSelectTest, TheShippedScreenHasEightLevelsAndALockedOneTakesNoClick) {
  Preferences::Instance().Level(2);
  loadScene(2);
  LevelSelect* ls = world.findObjectOfType<LevelSelect>();
  ASSERT_NE(ls, nullptr);
  ASSERT_EQ(ls->LevelButtons.size(), 8u);
  // The list counts from 0: entry 1 is Level2, the saved one, and entry 2 is Level3, the first
  // locked one.
  EXPECT_TRUE(ls->LevelButtons[1]->interactable);
  EXPECT_FALSE(ls->LevelButtons[2]->interactable);
  EXPECT_TRUE(shown("Canvas/Levels/Level3/Lock"));
  EXPECT_FALSE(shown("Canvas/Levels/Level2/Lock"));
  click("Canvas/Levels/Level3");
  EXPECT_EQ(ls->pending(), nullptr) << "a locked level does not start";
  EXPECT_FALSE(shown("Canvas/LoadingScreen"));
}

TEST_F(LevelSelectTest, PlayLevelWritesTheGameStateAndLoadsTheGameplaySceneBehindAnHonestBar) {
  // All eight levels are open, so the click on Level2 below is taken.
  Preferences::Instance().Level(8);
  loadScene(2);
  LevelSelect* ls = world.findObjectOfType<LevelSelect>();
  ASSERT_NE(ls, nullptr);
  eng::Ref<eng::Slider> bar = ls->FillBar;
  ASSERT_TRUE(click("Canvas/Levels/Level2"));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
  EXPECT_TRUE(shown("Canvas/LoadingScreen"));
  ASSERT_NE(ls->pending(), nullptr);
  // Kept apart from the component, because its progress is read again after the gameplay scene has
  // replaced this one.
  auto op = ls->pending();
  bool sawPartial = false;
  op->allowSceneActivation = false;  // hold the ready scene, to see the bar the screen shows
  // The limit of 600 frames turns a load that never gets ready into a failure instead of a hang.
  for (int f = 0; f < 600 && activeScene() == 2; ++f) {
    const float p = op->progress();  // what the screen reads in the next frame
    step();
    ASSERT_TRUE(bar);
    // A load at 0.45 shows 0.45; one at 0.9 shows a full bar.
    EXPECT_FLOAT_EQ(bar->value(), p >= 0.9f ? 1.f : p) << "the bar follows the load and is full from 0.9";
    // Records a value strictly between empty and 0.9, which a bar that jumps from 0 to 1 would
    // never give.
    sawPartial = sawPartial || (bar->value() > 0 && bar->value() < 0.9f);
    if (p >= 0.9f) break;
  }
  EXPECT_FLOAT_EQ(bar->value(), 1.f);
  op->allowSceneActivation = true;
  step(2);
  EXPECT_TRUE(sawPartial);
  EXPECT_EQ(activeScene(), 3);
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_NE(std::find(eng::Ads::calls().begin(), eng::Ads::calls().end(), "hideBanner"), eng::Ads::calls().end());
}

TEST_F(LevelSelectTest, TheBackButtonAndTheAndroidBackKeyLeadToTheMainMenu) {
  loadScene(2);
  ASSERT_TRUE(click("Canvas/BackButton"));
  step();
  EXPECT_EQ(activeScene(), 1);

  loadScene(2);
  pressKey(eng::Key::Escape);  // Escape on the desktop goes back through the screen's back button too
  step(2);
  releaseKey(eng::Key::Escape);
  step();
  EXPECT_EQ(activeScene(), 1);

  // The component's own back key, without the keyboard road: Android only.
  for (bool android : {false, true}) {
    eng::Application::setPlatform(android ? eng::RuntimePlatform::Android : eng::RuntimePlatform::Desktop);
    loadScene(2);
    // With the navigator off, only the component's own key handling can leave the screen: Android
    // ends in scene 1, the desktop stays in scene 2.
    world.findObjectOfType<MenuNavigator>()->setEnabled(false);
    world.input().keyDown(eng::Key::Escape);
    step(2);
    world.input().keyUp(eng::Key::Escape);
    step();
    EXPECT_EQ(activeScene(), android ? 1 : 2) << (android ? "Android" : "desktop");
  }
  eng::Application::setPlatform(eng::RuntimePlatform::Desktop);
}

}  // namespace
}  // namespace game
