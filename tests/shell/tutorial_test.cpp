/*
 * Checks the tutorial's sequence: one message is open at a time, and acknowledging it closes the
 * panel, starts a three-second wait and then opens the next. The tests call ShowInstruction() with
 * the number of the acknowledged message, counted from 1, and read back which objects are active.
 * A number that is out of turn or arrives during the wait must leave the sequence untouched.
 */
#include <gtest/gtest.h>

#include "shell/game_tutorial.h"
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

}  // namespace
}  // namespace game
