#include <gtest/gtest.h>

#include "engine/kit/minimap_marker.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/services/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "shell/game_tutorial.h"
#include "state/game_manager.h"
#include "state/level_manager.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

class Tutorial : public eng::test::World {
 protected:
  Tutorial() {
    eng::GameObject& root = make("Tutorial");
    // The object is inactive while the component is added and filled, so its start-up code runs
    // only once the panel and all three messages are in place.
    root.setActive(false);
    t = root.addComponent<GameTutorial>();
    panel = &make("MsgPanel");
    panel->setActive(false);
    t->MsgPanel = panel;
    for (int i = 0; i < 3; ++i) {
      msgs.push_back(&make("Message" + std::to_string(i + 1)));
      // Closed beforehand, so any message found open was opened by the tutorial.
      msgs.back()->setActive(false);
      t->Instruction.emplace_back(msgs.back());
    }
    root.setActive(true);
    step();
  }
  std::vector<bool> open() const {
    std::vector<bool> v;
    for (auto* m : msgs) v.push_back(m->activeSelf());
    return v;
  }
  GameTutorial* t = nullptr;
  eng::GameObject* panel = nullptr;
  std::vector<eng::GameObject*> msgs;
};

TEST_F(Tutorial, MessagesOpenInTurnThreeSecondsAfterEachAcknowledgement) {
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(open(), (std::vector<bool>{true, false, false}));
  // Frozen by hand, so that the 1 seen below can only come from the acknowledgement.
  world.time().timeScale = 0;
  t->ShowInstruction(1);
  EXPECT_EQ(world.time().timeScale, 1) << "an accepted acknowledgement unfreezes the game";
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(open(), (std::vector<bool>{false, false, false}));
  // Checks on both sides of the limit: closed after 2.9 s, open after 3.1 s.
  stepSeconds(2.9f);
  EXPECT_FALSE(panel->activeSelf());
  stepSeconds(0.2f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(open(), (std::vector<bool>{false, true, false}));
  t->ShowInstruction(2);
  stepSeconds(3.1f);
  EXPECT_EQ(open(), (std::vector<bool>{false, false, true}));
  t->ShowInstruction(3);
  stepSeconds(10);
  EXPECT_FALSE(panel->activeSelf()) << "closed for good after the last one";
  EXPECT_EQ(open(), (std::vector<bool>{false, false, false}));
}

TEST_F(Tutorial, AcknowledgementsOutOfTurnAreIgnored) {
  t->ShowInstruction(2);
  EXPECT_TRUE(msgs[0]->activeSelf()) << "message 2 acknowledged while 1 is open";
  EXPECT_EQ(t->expected(), 1);
  t->ShowInstruction(1);
  // A value the tutorial does not set itself, so it survives only if the second tap is ignored
  // altogether.
  world.time().timeScale = 0.5f;
  t->ShowInstruction(1);  // a second tap during the wait
  EXPECT_EQ(world.time().timeScale, 0.5f);
  t->ShowInstruction(2);  // too early: message 2 is not open yet
  EXPECT_FALSE(t->waitingForAcknowledgement());
  // Back to normal speed, so that the rest of the wait is measured in ordinary seconds.
  world.time().timeScale = 1;
  stepSeconds(3.1f);
  EXPECT_TRUE(msgs[1]->activeSelf());
  EXPECT_TRUE(t->waitingForAcknowledgement());
}

// A message the player does not acknowledge leaves by itself after its time limit, counted in
// game time only: behind the pause menu (time frozen) it stays, whatever keys steer the menu.
TEST_F(Tutorial, AMessageLeftAloneLeavesAfterItsTimeLimitOfPlay) {
  t->hideAfter = 6;
  t->Steps = {TutorialStep{{"Vertical"}, {}, false}};
  stepSeconds(2);
  world.time().timeScale = 0;
  pressKey(eng::Key::W);
  stepSeconds(20);
  EXPECT_TRUE(msgs[0]->activeSelf()) << "a frozen game counts nothing, and W steers the menu";
  releaseKey(eng::Key::W);
  world.time().timeScale = 0.5f;
  stepSeconds(7.8f);  // 5.9 s of game time in all
  EXPECT_TRUE(msgs[0]->activeSelf());
  stepSeconds(0.4f);
  EXPECT_FALSE(panel->activeSelf()) << "gone after 6 s of play";
  EXPECT_EQ(world.time().timeScale, 0.5f) << "leaving by itself does not touch the time scale";
  EXPECT_EQ(t->expected(), 2);
  stepSeconds(6.1f);
  EXPECT_TRUE(msgs[1]->activeSelf()) << "the next one follows 3 s of game time later, as after a tap";
}

// Doing what a message asks closes it, once it has been up long enough to read.
TEST_F(Tutorial, AMessageLeavesWhenItsStepIsDone) {
  eng::GameObject& robot = make("Robot");
  robot.tag = "Player";
  eng::GameObject& car = make("Car");
  car.setActive(false);
  car.tag = "Player";
  t->Steps = {TutorialStep{{"Vertical"}, {}, false}, TutorialStep{{"Jump"}, {}, false},
              TutorialStep{{}, {}, true}};
  pressKey(eng::Key::W);
  stepSeconds(1.0f);
  EXPECT_TRUE(msgs[0]->activeSelf()) << "still up: the player gets time to read it";
  stepSeconds(0.6f);
  EXPECT_FALSE(msgs[0]->activeSelf()) << "driving is what message 1 asks";
  releaseKey(eng::Key::W);
  stepSeconds(3.1f);
  ASSERT_TRUE(msgs[1]->activeSelf());
  pressKey(eng::Key::W);
  stepSeconds(0.5f);
  releaseKey(eng::Key::W);
  tapKey(eng::Key::Space);  // at once, while the message is still being read
  stepSeconds(0.7f);
  EXPECT_TRUE(msgs[1]->activeSelf()) << "up for its reading time";
  stepSeconds(0.4f);
  EXPECT_FALSE(msgs[1]->activeSelf()) << "the jump done early closes message 2 when that is up";
  stepSeconds(3.1f);
  ASSERT_TRUE(msgs[2]->activeSelf());
  pressKey(eng::Key::W);
  stepSeconds(2);
  EXPECT_TRUE(msgs[2]->activeSelf()) << "another step's input does not close it";
  releaseKey(eng::Key::W);
  robot.setActive(false);
  car.setActive(true);
  step();
  EXPECT_FALSE(msgs[2]->activeSelf()) << "the swap of forms closes message 3";
  EXPECT_FALSE(panel->activeSelf());
}

// When the level is decided the hint goes at once and none follows, so the result panel shows
// over the game alone.
TEST_F(Tutorial, TheTutorialClosesForGoodWhenTheLevelIsDecided) {
  GameManager::Instance().CurrentLevel = 1;
  auto& lm = makeWith<LevelManager>("LevelManager");
  lm.Levels.push_back(Level_Data{});
  lm.Levels.back().Objective = 1;
  step();
  world.time().timeScale = 1;
  t->ShowInstruction(1);  // message 2 is due 3 s from now
  stepSeconds(1);
  lm.Objectives = 0;
  lm.OnLevelCheck();
  step();
  EXPECT_TRUE(t->closedForLevelEnd());
  stepSeconds(5);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(open(), (std::vector<bool>{false, false, false})) << "the pending message never opens";
}

TEST_F(Tutorial, AnOpenHintClosesWhenTheLevelIsDecided) {
  GameManager::Instance().CurrentLevel = 1;
  auto& lm = makeWith<LevelManager>("LevelManager");
  lm.Levels.push_back(Level_Data{});
  step();
  world.time().timeScale = 1;
  ASSERT_TRUE(msgs[0]->activeSelf());
  GameManager::Instance().GameStatus = "Loose";
  lm.OnLevelCheck();
  step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(msgs[0]->activeSelf());
}

// An enemy (anything the minimap marks) behind the open panel shows through it.
TEST_F(Tutorial, ThePanelTurnsSeeThroughOverAMarkedObject) {
  eng::Screen::set(800, 600);
  make("Camera").addComponent<eng::Camera>()->fieldOfView = 60;  // at the origin, looking along +z
  eng::GameObject& canvas = make("Canvas");
  canvas.addComponent<eng::RectTransform>();
  canvas.addComponent<eng::Canvas>();
  panel->transform().setParent(&canvas.transform());
  auto* rt = panel->addComponent<eng::RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->anchoredPosition = {0, -60};
  rt->sizeDelta = {-200, 100};  // the top band: 10 to 110 pixels from the top
  t->panelGroup = panel->addComponent<eng::CanvasGroup>();
  eng::GameObject& enemy = make("Enemy", {0, 4.5f, 10});  // seen about 66 pixels from the top
  enemy.addComponent<eng::MinimapMarker>();
  enemy.addComponent<eng::BoxCollider>()->setSize({1, 6, 1});  // its own body, round every point, never hides it
  struct Case {
    const char* where;
    eng::Vec3 at;
    float alpha;
  } cases[] = {
      {"behind the panel", {0, 4.5f, 10}, t->coveredAlpha},
      {"in the middle of the screen", {0, 0, 10}, 1},
      {"behind the camera, where the picture would mirror it", {0, -5.5f, -10}, 1},
      {"its top behind the panel", {0, 2.6f, 10}, t->coveredAlpha},
  };
  for (const Case& c : cases) {
    enemy.transform().setPosition(c.at);
    step();
    EXPECT_FLOAT_EQ(t->panelGroup->alpha, c.alpha) << c.where;
  }
  enemy.transform().setPosition({0, 4.5f, 10});
  eng::GameObject& wall = make("Wall", {0, 4, 5});
  wall.transform().setLocalScale({10, 8, 0.5f});
  wall.addComponent<eng::BoxCollider>();
  step(2);
  EXPECT_FLOAT_EQ(t->panelGroup->alpha, 1) << "behind a wall it is out of sight: the hint stays readable";
  world.destroyImmediate(wall);
  step(2);
  EXPECT_FLOAT_EQ(t->panelGroup->alpha, t->coveredAlpha);
  enemy.get<eng::MinimapMarker>()->setEnabled(false);
  step();
  EXPECT_FLOAT_EQ(t->panelGroup->alpha, 1) << "an unmarked object is scenery";
}

}  // namespace
}  // namespace game
