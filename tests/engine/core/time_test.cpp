/*
 * Checks how the world turns frame times into game time, fixed steps and frame counts. Clock
 * records the time values seen inside fixedUpdate and update, and the tests compare them with the
 * world's own values after stepping. Frames last 1/60 s unless a test passes or sets another
 * length.
 */
#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using TimeTest = eng::test::World;

struct Clock : Behaviour {
  int fixedSteps = 0;
  std::vector<float> fixedDeltas, fixedTimes, frameTimes;
  void fixedUpdate() override {
    ++fixedSteps;
    // The same time() object serves both passes: during a fixed step it must report the step's
    // length and time instead of the frame's.
    fixedDeltas.push_back(world().time().deltaTime);
    fixedTimes.push_back(world().time().time);
  }
  void update() override { frameTimes.push_back(world().time().time); }
};

TEST_F(TimeTest, FixedStepsFollowTheAccumulator) {
  auto& c = makeWith<Clock>();
  std::vector<int> perFrame;
  for (int i = 0; i < 12; ++i) {
    int before = c.fixedSteps;
    step();
    perFrame.push_back(c.fixedSteps - before);
  }
  // 1/60 s frames against 0.02 s steps: five steps every six frames.
  EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
  for (float d : c.fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
  // Fixed time advances by whole steps: 0.02, 0.04, 0.06 and so on, whichever frame each step ran
  // in.
  for (size_t i = 0; i < c.fixedTimes.size(); ++i) EXPECT_NEAR(c.fixedTimes[i], 0.02f * float(i + 1), 1e-5f);
  EXPECT_NEAR(world.time().time, 12.f / 60.f, 1e-5f);
  EXPECT_EQ(world.time().frameCount, 12);
  // Outside the fixed step the frame values are back.
  EXPECT_NEAR(world.time().deltaTime, 1.f / 60.f, 1e-6f);
  EXPECT_FALSE(world.time().inFixedStep);
}

TEST_F(TimeTest, TimeScaleZeroStopsGameTimeAndFixedSteps) {
  auto& c = makeWith<Clock>();
  // Six frames are 0.1 s, which is five whole steps, so next to nothing is left in the accumulator
  // when time stops.
  step(6);
  int steps = c.fixedSteps;
  float t = world.time().time;
  world.time().timeScale = 0;
  step(30);
  EXPECT_EQ(c.fixedSteps, steps);
  EXPECT_EQ(world.time().time, t);
  EXPECT_EQ(world.time().deltaTime, 0.f);
  // Unscaled time counts all 36 frames, including the 30 during which game time stood still.
  EXPECT_NEAR(world.time().unscaledTime, 36.f / 60.f, 1e-4f);
  EXPECT_NEAR(world.time().unscaledDeltaTime, 1.f / 60.f, 1e-6f);
  world.time().timeScale = 0.5f;
  step(12);  // 0.1 s of game time
  EXPECT_EQ(c.fixedSteps, steps + 5);
  EXPECT_NEAR(world.time().time, t + 0.1f, 1e-5f);
}

TEST_F(TimeTest, MaximumDeltaTimeCapsALongFrame) {
  auto& c = makeWith<Clock>();
  world.step(2.0f);
  EXPECT_NEAR(world.time().deltaTime, 0.333f, 1e-6f);
  EXPECT_NEAR(world.time().time, 0.333f, 1e-6f);
  EXPECT_EQ(c.fixedSteps, 16);  // 0.333 / 0.02, the rest carried over
  // Sixteen steps use 0.32 of the 0.333 s and leave 0.013; another 0.007 makes up the 17th step.
  world.step(0.007f);
  EXPECT_EQ(c.fixedSteps, 17);
}

TEST_F(TimeTest, StepSecondsRoundsToWholeFrames) {
  stepSeconds(1.0f);
  EXPECT_EQ(world.time().frameCount, 60);
  world.setFrameTime(0.1f);
  stepSeconds(0.25f);
  // 0.25 s at 0.1 s a frame is 2.5 frames, which rounds to 3 on top of the earlier 60.
  EXPECT_EQ(world.time().frameCount, 63);
}

}  // namespace
