// Wall run and double-tap dodges: the wall-ahead check, the wall run on either side and up a
// wall ahead with its cool-down, and the double-tap watchers with their window and cool-down.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "tests/hero/hero_rig.h"
#include "tests/support/world_fixture.h"

namespace {

using eng::Key;

class HeroWallRunTest : public eng::test::World {
 protected:
  HeroWallRunTest() {
    world.setFrameTime(0.02f);
    rig = std::make_unique<game::test::HeroRig>(world);
    step(5);
  }
  /// A box wall of the given size centred at `at`.
  eng::GameObject& wall(eng::Vec3 at, eng::Vec3 size) {
    eng::GameObject& o = world.create("Wall");
    o.transform().setPosition(at);
    o.transform().setLocalScale(size);
    o.addComponent<eng::BoxCollider>();
    return o;
  }
  game::HeroCtrl& c() { return *rig->ctrl; }
  eng::Animator& a() { return *rig->anim; }
  std::unique_ptr<game::test::HeroRig> rig;
};

TEST_F(HeroWallRunTest, WallAheadTellsALowObstacleFromAHighWall) {
  struct Case {
    const char* what;
    float top, v;  // height of the obstacle's top, forward input
    bool low, high;
  };
  const Case cases[] = {
      {"nothing ahead", 0, 1, false, false},
      {"knee-high crate", 1.2f, 1, true, false},
      {"high wall", 3, 1, false, true},
      {"high wall, pushing softly", 3, 0.4f, false, false},
      {"high wall, standing", 3, 0, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    eng::GameObject* w = k.top > 0 ? &wall({0, k.top / 2, 1.6f}, {4, k.top, 1}) : nullptr;
    a().setBool("WallLow", true);
    a().setBool("WallHigh", true);
    c().v = k.v;
    c().WallGround();
    EXPECT_EQ(a().getBool("WallLow"), k.low);
    EXPECT_EQ(a().getBool("WallHigh"), k.high);
    if (w) world.destroyImmediate(*w);
  }
}

TEST_F(HeroWallRunTest, RunsAlongAWallOnEitherSideOrUpAWallAhead) {
  struct Case {
    const char* side;
    eng::Vec3 at, size;
    const char* on;
    bool upward;
  };
  const Case cases[] = {
      // Faces 0.9 m from the robot's axis: within the capsule radius plus 0.2.
      {"left", {-1.05f, 3, 0}, {0.3f, 6, 10}, "WallRunL", true},
      {"right", {1.05f, 3, 0}, {0.3f, 6, 10}, "WallRunR", true},
      {"ahead", {0, 3, 1.05f}, {6, 6, 0.3f}, "WallRunUp", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.side);
    eng::GameObject& w = wall(k.at, k.size);
    c().canWallRun = true;
    for (const char* b : {"WallRunL", "WallRunR", "WallRunUp"}) a().setBool(b, false);
    rig->robot->transform().setPosition({0, 2, 0});
    c().v = 1;
    c().WallRun();
    EXPECT_TRUE(a().getBool(k.on));
    const eng::Vec3 vel = rig->body->velocity();
    if (k.upward) {
      EXPECT_NEAR(vel.y, 3, 1e-4f);
      EXPECT_NEAR(vel.z, 1, 1e-4f);
    } else {
      EXPECT_NEAR(vel.z, 0.5f, 1e-4f);
      EXPECT_NEAR(vel.y, 0, 1e-4f);
    }
    // The run lasts 0.75 s, then the cool-down blocks it for 3 s.
    stepSeconds(0.8f);
    EXPECT_FALSE(c().canWallRun);
    EXPECT_FALSE(a().getBool(k.on));
    rig->body->setVelocity({0, 0, 0});
    rig->robot->transform().setPosition({0, 2, 0});
    c().v = 1;
    c().WallRun();
    EXPECT_FALSE(a().getBool(k.on)) << "refused during the cool-down";
    stepSeconds(3.1f);
    EXPECT_TRUE(c().canWallRun);
    world.destroyImmediate(w);
  }
}

TEST_F(HeroWallRunTest, NoWallRunWithoutForwardInputOnAKinematicBodyOrWhenSwitchedOff) {
  wall({-1.05f, 3, 0}, {0.3f, 6, 10});
  rig->robot->transform().setPosition({0, 2, 0});
  c().v = 0.1f;
  c().WallRun();
  EXPECT_FALSE(a().getBool("WallRunL")) << "not pushing forward";
  c().v = 1;
  c().canWallRun = false;
  c().WallRun();
  EXPECT_FALSE(a().getBool("WallRunL")) << "switched off";
  c().canWallRun = true;
  rig->body->setIsKinematic(true);
  c().WallRun();
  EXPECT_FALSE(a().getBool("WallRunL")) << "kinematic (climbing)";
}

// A real airborne run: jump beside a wall with W held and the robot rises along it.
TEST_F(HeroWallRunTest, JumpingBesideAWallWithForwardHeldRunsAlongIt) {
  wall({-1.05f, 3, 4}, {0.3f, 6, 14});
  world.input().setAxis("Vertical", 1);
  step(10);
  pressKey(Key::Space);
  step();
  releaseKey(Key::Space);
  stepSeconds(0.5f);
  EXPECT_TRUE(a().getBool("WallRunL"));
  EXPECT_GT(rig->height(), 1.f) << "carried up the wall";
  EXPECT_TRUE(c().canWallRun) << "still inside the 0.75 s of the run";
}

class HeroDodgeTest : public HeroWallRunTest {
 protected:
  /// Taps `k` twice, the second press `gap` seconds after the first.
  void doubleTap(Key k, float gap) {
    pressKey(k);
    step();
    releaseKey(k);
    stepSeconds(gap - 0.02f);
    pressKey(k);
    step();
    releaseKey(k);
    step();
  }
};

TEST_F(HeroDodgeTest, ASecondTapInsideTheWindowDodgesThatWay) {
  struct Case {
    Key key;
    const char* evade;
  };
  const Case cases[] = {{Key::W, "Evade_F"}, {Key::S, "Evade_B"}, {Key::A, "Evade_L"}, {Key::D, "Evade_R"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.evade);
    a().setBool(k.evade, false);
    doubleTap(k.key, 0.2f);
    EXPECT_TRUE(a().getBool(k.evade));
    for (const char* other : {"Evade_F", "Evade_B", "Evade_L", "Evade_R"}) {
      if (std::string(other) != k.evade) {
        EXPECT_FALSE(a().getBool(other)) << other;
      }
    }
    a().setBool(k.evade, false);  // keep the clip from playing (it would move the robot)
    stepSeconds(1.3f);            // the cool-down
  }
}

// The watcher ignores the first 0.1 s after a tap (a bounce of the key is no double tap),
// then waits doubleTapSpeed for the second one. The dodge is read right after the second
// tap, before any clip could clear it.
TEST_F(HeroDodgeTest, TooEarlyOrTooLateASecondTapDoesNotDodge) {
  struct Case {
    float gap;
    bool dodges;
  };
  const Case cases[] = {{0.06f, false}, {0.08f, false}, {0.14f, true}, {0.36f, true}, {0.5f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gap);
    a().setBool("Evade_R", false);
    doubleTap(Key::D, k.gap);
    EXPECT_EQ(a().getBool("Evade_R"), k.dodges);
    a().setBool("Evade_R", false);  // keep the clip from playing
    stepSeconds(1.5f);              // past the window or the cool-down
    ASSERT_FALSE(c().isDoubleTap);
  }
}

TEST_F(HeroDodgeTest, OneWatcherAtATimeAndACoolDownAfterADodge) {
  pressKey(Key::W);
  step();
  releaseKey(Key::W);
  EXPECT_TRUE(c().isDoubleTap);
  EXPECT_TRUE(c().is2Fwd);
  // A press of another key meanwhile starts no second watcher.
  pressKey(Key::D);
  step();
  releaseKey(Key::D);
  EXPECT_FALSE(c().is2Right);
  stepSeconds(0.1f);
  pressKey(Key::W);
  step();
  releaseKey(Key::W);
  step();
  EXPECT_TRUE(a().getBool("Evade_F"));
  a().setBool("Evade_F", false);
  stepSeconds(0.8f);
  EXPECT_TRUE(c().isDoubleTap) << "the cool-down holds the watcher";
  doubleTap(Key::W, 0.2f);
  EXPECT_FALSE(a().getBool("Evade_F")) << "no dodge during the cool-down";
  stepSeconds(1);
  EXPECT_FALSE(c().isDoubleTap);
  EXPECT_FALSE(c().is2Fwd);
}

}  // namespace
