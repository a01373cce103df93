// The robot's touch controls: only on the phone platform, on-screen Jump as the "Jump"
// button, the look pad in place of the first finger's motion, and everything put back when
// the robot is hidden.
#include "hero/hero_touch_input.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/services/application.h"
#include "tests/support/world_fixture.h"

namespace {

class HeroTouchTest : public eng::test::World {
 protected:
  void build() {
    robot = &make("Player");
    touch = robot->addComponent<eng::TouchController>();
    jumpButton = &make("JumpButton");
    jumpButton->setActive(false);
    input = robot->addComponent<game::HeroTouchInput>();
  }
  void wire() {
    input->touch = touch;
    input->touchOnly = {jumpButton};
    robot->setActive(false);
    robot->setActive(true);
  }
  eng::GameObject *robot = nullptr, *jumpButton = nullptr;
  eng::TouchController* touch = nullptr;
  game::HeroTouchInput* input = nullptr;
};

TEST_F(HeroTouchTest, DesktopKeepsTheTouchControlsAway) {
  eng::Application::setPlatform(eng::RuntimePlatform::Desktop);
  build();
  wire();
  EXPECT_FALSE(touch->enabled());
  EXPECT_FALSE(jumpButton->activeSelf());
  EXPECT_TRUE(world.input().pointerLook());
}

// A desktop with a touch screen: a finger brings the controls up, the mouse takes them away.
TEST_F(HeroTouchTest, ADesktopTouchBringsThemUpAndTheMouseTakesThemAway) {
  eng::Application::setPlatform(eng::RuntimePlatform::Desktop);
  build();
  wire();
  world.input().pointerDown({300, 200}, 0, true);
  step();
  world.input().pointerUp({300, 200}, 0, true);
  step();
  EXPECT_TRUE(touch->enabled());
  EXPECT_TRUE(jumpButton->activeSelf());
  EXPECT_FALSE(world.input().pointerLook());
  world.input().pointerMove({320, 220});
  step(2);
  EXPECT_FALSE(touch->enabled());
  EXPECT_FALSE(jumpButton->activeSelf());
  EXPECT_TRUE(world.input().pointerLook()) << "the mouse looks around again";
}

TEST_F(HeroTouchTest, PhoneShowsThemAndHidingTheRobotPutsThingsBack) {
  eng::Application::setPlatform(eng::RuntimePlatform::Android);
  build();
  wire();
  EXPECT_TRUE(touch->enabled());
  EXPECT_TRUE(jumpButton->activeSelf());
  EXPECT_FALSE(world.input().pointerLook()) << "look comes from the drag pad";

  input->JumpDown();
  step();
  EXPECT_TRUE(world.input().getButtonDown("Jump"));
  // Hidden while the button is held: the button is let go and pointer look restored.
  robot->setActive(false);
  step();
  EXPECT_FALSE(world.input().getButton("Jump"));
  EXPECT_FALSE(jumpButton->activeSelf());
  EXPECT_TRUE(world.input().pointerLook());
  eng::Application::setPlatform(eng::RuntimePlatform::Desktop);
}

}  // namespace
