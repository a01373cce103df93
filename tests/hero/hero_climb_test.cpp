// Climbing: the climb check (names, sweep length, facing, refusals), the inner state machine
// driven by real fixed steps (grab, hang, shimmy to the ends and round a corner, wall climb,
// pull-up, jump off, exit) and the distance keeper.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "hero/hero_climb_button.h"
#include "tests/hero/hero_rig.h"
#include "tests/support/world_fixture.h"

namespace {

using eng::Key;
using game::BaseState;
using game::ClimbState;

class HeroClimbTest : public eng::test::World {
 protected:
  HeroClimbTest() {
    world.setFrameTime(0.02f);
    rig = std::make_unique<game::test::HeroRig>(world);
    c().animCtrl.climb = game::test::shippedController("anim/robot_climb.json");
    c().heightOffsetToEdge = 4.5f;  // the shipped robot's settings
    c().climbOffsetToWall = 0.45f;
    step(5);
  }
  /// A climbable piece as the levels build them: origin on the front top edge, forward into
  /// the wall, scale (length, 1, 1), a thin lip below the origin (or a panel of `panel` m).
  eng::GameObject& piece(const char* name, eng::Vec3 at, float yaw = 0, float length = 8, float panel = 0) {
    eng::GameObject& o = world.create(name);
    o.layer = 9;
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0, yaw, 0});
    o.transform().setLocalScale({length, 1, 1});
    auto* box = o.addComponent<eng::BoxCollider>();
    if (panel > 0) {
      box->setCenter({0, -panel / 2, 0});
      box->setSize({1, panel, 0.3f});
    } else {
      box->setCenter({0, -0.06f, 0});
      box->setSize({1, 0.12f, 0.5f});
    }
    return o;
  }
  /// Runs one climb check by hand with the given input and ground state.
  void check(float v, bool grounded = true) {
    c().doClimb = true;
    c().v = v;
    c().grounded = grounded;
    c().CheckClimb();
  }
  void tap(Key k) {
    pressKey(k);
    step();
    releaseKey(k);
  }
  /// Lets go of the climb, removes the piece and puts the robot back at the start, standing.
  void backToStart(eng::GameObject& piece) {
    c().climbState = ClimbState::None;
    step();
    ASSERT_EQ(c().baseState, BaseState::Base);
    world.destroyImmediate(piece);
    c().curT = nullptr;
    stepSeconds(2);
    rig->robot->transform().setPosition({0, 0, 0});
    rig->robot->transform().setRotation(eng::identity());
    step(3);
  }
  float height() const { return rig->height(); }
  eng::Vec3 pos() const { return rig->robot->transform().position(); }
  game::HeroCtrl& c() { return *rig->ctrl; }
  eng::Animator& a() { return *rig->anim; }
  std::unique_ptr<game::test::HeroRig> rig;
};

TEST_F(HeroClimbTest, TheNameOfTheHitObjectDecidesTheState) {
  struct Case {
    const char* name;
    bool grounded;
    ClimbState state;
    bool top, overhang, kinematic;
  };
  const Case cases[] = {
      {"climbObject", true, ClimbState::Climb, false, false, true},
      {"climbObjectOh", true, ClimbState::Climb, false, true, true},
      {"climbObjectTop", true, ClimbState::Climb, true, false, true},
      {"climbObjectTopOh", true, ClimbState::Climb, true, true, true},
      {"climbWall", true, ClimbState::Wall, true, false, true},
      {"climbWall", false, ClimbState::Area, true, false, true},
      {"climbArea", true, ClimbState::Area, false, false, true},
      {"Crate", true, ClimbState::None, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + (k.grounded ? " standing" : " in the air"));
    c().isTop = c().isOverhang = false;
    c().curT = nullptr;
    c().climbState = ClimbState::None;
    rig->body->setIsKinematic(false);
    // In the air the sweep is only 0.4 long, so the piece sits just above the cast's top.
    eng::GameObject& o = piece(k.name, {0, k.grounded ? 6.f : 5.2f, 1.f});
    check(1, k.grounded);
    EXPECT_EQ(c().climbState, k.state);
    EXPECT_EQ(c().isTop, k.top);
    EXPECT_EQ(c().isOverhang, k.overhang);
    EXPECT_EQ(rig->body->isKinematic(), k.kinematic);
    EXPECT_EQ(c().curT.get(), &o.transform());
    EXPECT_TRUE(c().isClimb);
    EXPECT_TRUE(c().climbUp);
    world.destroyImmediate(o);
  }
}

TEST_F(HeroClimbTest, SweepLengthDependsOnGroundAndStateAndTheDesignersLengthIsKept) {
  piece("climbObject", {0, 6.5f, 1});  // 1.9 m above the cast's start
  check(1, /*grounded=*/false);
  EXPECT_FLOAT_EQ(c().climbCheckDistance, 0.4f);
  EXPECT_EQ(c().climbState, ClimbState::None) << "airborne in Base sweeps only 0.4";
  c().baseState = BaseState::Climb;
  check(1, false);
  EXPECT_FLOAT_EQ(c().climbCheckDistance, 3);
  EXPECT_EQ(c().climbState, ClimbState::Climb) << "while climbing the designer's length applies";
  EXPECT_FLOAT_EQ(c().cacheDist, 3);
  EXPECT_TRUE(c().climbLong) << "hit 1.5 m away";
}

TEST_F(HeroClimbTest, RefusalsLeaveEverythingAsItWas) {
  eng::GameObject& ledge = piece("climbObjectTop", {0, 6, 1});
  check(0.15f);  // not enough vertical input
  EXPECT_EQ(c().climbState, ClimbState::None);
  EXPECT_FALSE(c().isClimb);
  c().doClimb = false;
  c().v = 1;
  c().CheckClimb();  // E not pressed
  EXPECT_EQ(c().climbState, ClimbState::None);
  ledge.transform().setEulerAngles({0, 65, 0});  // wrong side: 60 degrees off or more
  check(1);
  EXPECT_EQ(c().climbState, ClimbState::None);
  ledge.transform().setEulerAngles({0, 30, 0});
  c().isTop = true;  // already under a top: upward hits are ignored
  check(1);
  EXPECT_EQ(c().climbState, ClimbState::None);
  c().isTop = false;
  check(1);
  EXPECT_EQ(c().climbState, ClimbState::Climb);
  EXPECT_NEAR(eng::signedAngle(rig->robot->transform().eulerAngles().y), 30, 0.01f) << "turned to face the ledge";
}

TEST_F(HeroClimbTest, ARepeatedHitOnTheSameObjectKeepsTheFirstGrabPoint) {
  piece("climbObject", {0, 6, 1});
  check(1);
  const eng::Vec3 first = c().nextPoint;
  rig->robot->transform().setPosition({2, 0, 0});
  check(1);
  EXPECT_EQ(c().nextPoint, first);
}

TEST_F(HeroClimbTest, DownwardCheckFacesLevelClearsTheTopAndIgnoresWalls) {
  eng::GameObject& wall = piece("climbWall", {0, 3, 1}, 0, 8, 1);
  rig->robot->transform().setPosition({0, 0, 0});
  c().isTop = true;
  a().setBool("Top", true);
  check(-1);  // sweeping down from 4.5 m finds the panel's top part
  EXPECT_EQ(c().climbState, ClimbState::None);
  EXPECT_FALSE(rig->body->isKinematic()) << "a wall found downward does not hold the robot";
  EXPECT_FALSE(c().isTop);
  EXPECT_FALSE(a().getBool("Top"));
  world.destroyImmediate(wall);
  c().curT = nullptr;
  piece("climbObject", {0, 3, 1});
  check(-1);
  EXPECT_EQ(c().climbState, ClimbState::Climb);
  EXPECT_FALSE(c().climbUp);
}

// The whole climb with real input: E with W held grabs the ledge, the robot hangs at the set
// offsets, E pulls it up and it stands on the top in Base with its body dynamic again.
TEST_F(HeroClimbTest, GrabHangPullUpAndStandOnTop) {
  world.create("Block").transform().setPosition({0, 3, 2.5f});
  world.find("Block")->transform().setLocalScale({8, 6, 3});
  world.find("Block")->addComponent<eng::BoxCollider>();
  piece("climbObjectTop", {0, 6, 1});
  world.input().setAxis("Vertical", 1);
  tap(Key::E);
  EXPECT_EQ(c().baseState, BaseState::Climb);
  EXPECT_EQ(c().climbState, ClimbState::Climb);
  EXPECT_EQ(a().runtimeController(), c().animCtrl.climb.get()) << "the climb set runs";
  step();
  EXPECT_TRUE(a().getBool("Climb") || a().getBool("ClimbShort"));
  stepSeconds(2);
  ASSERT_EQ(c().climbState, ClimbState::Edge);
  EXPECT_FALSE(a().getBool("Climb"));
  EXPECT_NEAR(height(), 6 - 4.5f, 0.02f);
  EXPECT_NEAR(pos().z, 1 - 0.45f, 0.02f);
  EXPECT_TRUE(rig->body->isKinematic());
  tap(Key::E);
  EXPECT_EQ(c().climbState, ClimbState::Top);
  EXPECT_TRUE(a().getBool("Top"));
  world.input().setAxis("Vertical", 0);
  stepSeconds(3);
  EXPECT_EQ(c().baseState, BaseState::Base);
  EXPECT_EQ(c().climbState, ClimbState::None);
  EXPECT_EQ(a().runtimeController(), c().animCtrl.baseC.get());
  EXPECT_FALSE(rig->body->isKinematic());
  EXPECT_NEAR(height(), 6, 0.05f) << "standing on the top";
  EXPECT_GT(pos().z, 1.1f) << "over the edge";
  EXPECT_TRUE(c().reset);
}

TEST_F(HeroClimbTest, ShimmyingToTheEndsSetsTheHangSideAndLetsGoPastHalfTheLength) {
  piece("climbObject", {0, 6, 1}, 0, 4);
  world.input().setAxis("Vertical", 1);
  tap(Key::E);
  stepSeconds(1.5f);
  ASSERT_EQ(c().climbState, ClimbState::Edge);
  world.input().setAxis("Vertical", 0);
  world.input().setAxis("Horizontal", 1);
  float lastX = pos().x;
  bool sawHangR = false;
  for (int i = 0; i < 400 && c().baseState == BaseState::Climb; ++i) {
    step();
    if (c().baseState != BaseState::Climb) break;
    EXPECT_GE(pos().x, lastX - 1e-4f);
    lastX = pos().x;
    const float localX = pos().x / 4;
    if (localX >= 0.44f && localX < 0.5f) sawHangR |= a().getBool("HangR");
  }
  EXPECT_TRUE(sawHangR);
  EXPECT_EQ(c().baseState, BaseState::Base) << "let go at local x 0.5";
  EXPECT_GE(lastX, 0.5f * 4 - 0.05f);
}

// Hanging from a 4 m ledge, the robot is placed at a point along it (local x, in halves of
// the length): from 0.44 it shows the hang-at-the-end pose, from 0.5 it lets go; the same
// on the left.
TEST_F(HeroClimbTest, TheLedgeIsLetGoOfAtHalfItsLengthOnEitherSide) {
  struct Case {
    float localX;
    bool hangL, hangR, letGo;
  };
  const Case cases[] = {
      {0.42f, false, false, false}, {0.46f, false, true, false},   {0.49f, false, true, false},
      {0.51f, false, true, true},   {-0.42f, false, false, false}, {-0.46f, true, false, false},
      {-0.49f, true, false, false}, {-0.51f, true, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.localX);
    eng::GameObject& ledge = piece("climbObject", {0, 6, 1}, 0, 4);
    world.input().setAxis("Vertical", 1);
    tap(Key::E);
    stepSeconds(1.5f);
    ASSERT_EQ(c().climbState, ClimbState::Edge);
    world.input().setAxis("Vertical", 0);
    a().setBool("HangL", false);
    a().setBool("HangR", false);
    rig->robot->transform().setPosition(pos() + eng::Vec3(k.localX * 4, 0, 0));
    step();
    EXPECT_EQ(a().getBool("HangL"), k.hangL);
    EXPECT_EQ(a().getBool("HangR"), k.hangR);
    EXPECT_EQ(c().climbState, k.letGo ? ClimbState::None : ClimbState::Edge);
    backToStart(ledge);
  }
}

// The shimmy moves in two beats per loop of the hang clip: right is quick in the first half
// and slow in the second, left the other way round.
TEST_F(HeroClimbTest, ShimmySpeedFollowsTheHalfOfTheClipOnEachSide) {
  struct Case {
    float h, phase, speed;  // speed: signed metres per second along the ledge
  };
  const Case cases[] = {{1, 0.25f, 0.9f},   {1, 0.75f, 0.3f}, {-1, 0.25f, -0.3f},
                        {-1, 0.75f, -0.9f}, {1, 2.25f, 0.9f}, {-1, 3.75f, -0.9f}};
  piece("climbObject", {0, 6, 1}, 0, 8);
  world.input().setAxis("Vertical", 1);
  tap(Key::E);
  stepSeconds(1.5f);
  ASSERT_EQ(c().climbState, ClimbState::Edge);
  world.input().setAxis("Vertical", 0);
  step(2);
  ASSERT_FALSE(a().isInTransition(0));
  ASSERT_FALSE(c().st.isTag("Oh"));
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "h " << k.h << " at " << k.phase);
    rig->robot->transform().setPosition({0, pos().y, pos().z});
    c().h = k.h;
    c().st.normalizedTime = k.phase;
    c().EdgeClimb();
    EXPECT_NEAR(pos().x, k.speed * world.time().deltaTime, 1e-5f);
    EXPECT_EQ(c().climbState, ClimbState::Edge);
  }
}

// Grabbing a ledge: the robot closes a fixed share of what is left of the way to its hang
// point each step (deltaTime x climbSpeed x 11).
TEST_F(HeroClimbTest, TheGrabClosesTheSameShareOfTheWayEveryStep) {
  for (float speed : {0.7f, 1.0f}) {
    SCOPED_TRACE(speed);
    c().climbSpeed = speed;
    eng::GameObject& ledge = piece("climbObject", {0, 6, 1});
    world.input().setAxis("Vertical", 1);
    tap(Key::E);
    world.input().setAxis("Vertical", 0);
    ASSERT_EQ(c().climbState, ClimbState::Climb);
    const eng::Transform& t = rig->robot->transform();
    auto left = [&] {
      return glm::length(c().nextPoint - t.up() * c().heightOffsetToEdge - t.forward() * c().climbOffsetToWall -
                         t.position());
    };
    const float share = world.time().deltaTime * speed * 11;
    int moves = 0;
    for (int i = 0; i < 200 && c().climbState == ClimbState::Climb; ++i) {
      const float before = left();
      step();
      if (c().climbState != ClimbState::Climb || before < 0.1f) break;
      if (left() < before - 1e-4f) {
        ++moves;
        EXPECT_NEAR(left() / before, 1 - share, 2e-3f) << "step " << i;
      }
    }
    EXPECT_GE(moves, 5);
    EXPECT_EQ(c().climbState, ClimbState::Edge);
    backToStart(ledge);
  }
}

// Backing off a grab: pulling back while the feet are still on the ground lets go; in the
// air, or without back input, the grab goes on.
TEST_F(HeroClimbTest, BackInputLetsGoOfAGrabOnlyWhileGrounded) {
  struct Case {
    const char* what;
    float ledgeY, v;
    bool waitForAir, letsGo;
  };
  const Case cases[] = {
      {"feet down, pulling back", 6, -1, false, true},
      {"feet down, no input", 6, 0, false, false},
      {"in the air, pulling back", 6, -1, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    eng::GameObject& ledge = piece("climbObject", {0, k.ledgeY, 1});
    world.input().setAxis("Vertical", 1);
    tap(Key::E);
    world.input().setAxis("Vertical", 0);
    ASSERT_EQ(c().climbState, ClimbState::Climb);
    if (k.waitForAir)
      for (int i = 0; i < 200 && c().Grounded(); ++i) step();
    ASSERT_EQ(c().Grounded(), !k.waitForAir);
    world.input().setAxis("Vertical", k.v);
    step();
    EXPECT_EQ(c().climbState, k.letsGo ? ClimbState::None : ClimbState::Climb);
    world.input().setAxis("Vertical", 0);
    if (k.letsGo) {
      // It stays where it let go: the speed of the first lift of the grab does not launch it.
      stepSeconds(1);
      EXPECT_EQ(c().baseState, BaseState::Base);
      EXPECT_LT(height(), 0.3f);
    }
    backToStart(ledge);
  }
}

TEST_F(HeroClimbTest, ShimmyingIntoACornerTurnsOntoTheSideLedge) {
  piece("climbObject", {0, 6, 1}, 0, 4);
  // The side ledge starts where the front one ends, its right axis along +z.
  piece("climbObject", {2.2f, 6, 1 + 1.5f}, -90, 3);
  world.input().setAxis("Vertical", 1);
  tap(Key::E);
  stepSeconds(1.5f);
  ASSERT_EQ(c().climbState, ClimbState::Edge);
  world.input().setAxis("Vertical", 0);
  world.input().setAxis("Horizontal", 1);
  bool cornered = false;
  for (int i = 0; i < 300 && !cornered; ++i) {
    step();
    cornered = c().climbState == ClimbState::Corner;
  }
  ASSERT_TRUE(cornered);
  EXPECT_TRUE(a().getBool("CornerR"));
  EXPECT_FLOAT_EQ(c().cornerReach, 0.4f);
  world.input().setAxis("Horizontal", 0);
  stepSeconds(3);
  EXPECT_EQ(c().climbState, ClimbState::Edge);
  EXPECT_FALSE(a().getBool("CornerR"));
  EXPECT_NEAR(eng::signedAngle(rig->robot->transform().eulerAngles().y), -90, 0.5f);
}

TEST_F(HeroClimbTest, AWallIsClimbedUpToItsEdgeAndLetGoOfBelowItsFoot) {
  piece("climbWall", {0, 9, 1}, 0, 6, 4);  // panel from 5 m to 9 m
  world.input().setAxis("Vertical", 1);
  tap(Key::E);
  ASSERT_EQ(c().climbState, ClimbState::Wall);
  step();
  EXPECT_TRUE(a().getBool("WallClimb"));
  stepSeconds(1);
  EXPECT_GT(height(), 0.5f);
  // Climbing down with the panel's foot above the robot: no surface ahead, it lets go.
  world.input().setAxis("Vertical", -1);
  step();
  EXPECT_EQ(c().climbState, ClimbState::None);
  step();
  EXPECT_EQ(c().baseState, BaseState::Base);
  EXPECT_FALSE(rig->body->isKinematic());
  stepSeconds(2);
  // Up again from where it started, all the way: near its top the wall turns into a ledge hang.
  rig->robot->transform().setPosition({0, 0, 0});
  step();
  world.input().setAxis("Vertical", 1);
  tap(Key::E);
  ASSERT_EQ(c().climbState, ClimbState::Wall);
  // The hand-over to the ledge comes once the robot is within 1.1 hanging depths of the top.
  float handOver = -1;
  for (int i = 0; i < 400 && handOver < 0; ++i) {
    step();
    if (c().climbState == ClimbState::Edge) handOver = height();
  }
  EXPECT_NEAR(handOver, 9 - 1.1f * c().heightOffsetToEdge, 0.05f);
  stepSeconds(3);
  EXPECT_EQ(c().climbState, ClimbState::Edge);
  EXPECT_FALSE(a().getBool("WallClimb"));
  EXPECT_NEAR(height(), 9 - 4.5f, 0.1f);
  EXPECT_TRUE(c().isTop) << "a climbed wall can be pulled up onto";
}

TEST_F(HeroClimbTest, JumpWhileHangingDropsAndWithVerticalInputRequestsTheJumpClip) {
  for (float v : {0.f, 1.f}) {
    SCOPED_TRACE(v);
    eng::GameObject& ledge = piece("climbObject", {0, 6, 1});
    world.input().setAxis("Vertical", 1);
    tap(Key::E);
    stepSeconds(1.5f);
    ASSERT_EQ(c().climbState, ClimbState::Edge);
    world.input().setAxis("Vertical", v);
    a().setBool("Jump", false);
    tap(Key::Space);
    EXPECT_EQ(c().climbState, ClimbState::None);
    EXPECT_EQ(c().jumpOffNext, v != 0);
    step();
    EXPECT_EQ(c().baseState, BaseState::Base);
    step();  // first airborne ground step
    EXPECT_EQ(a().getBool("Jump"), v != 0);
    EXPECT_FALSE(c().jumpOffNext);
    world.input().setAxis("Vertical", 0);
    world.destroyImmediate(ledge);
    stepSeconds(2);  // back on the floor
    rig->robot->transform().setPosition({0, 0, 0});
    rig->robot->transform().setRotation(eng::identity());
    c().curT = nullptr;
    step(3);
  }
}

TEST_F(HeroClimbTest, TheOnScreenButtonAndTheGamepadPressEToo) {
  auto* button = rig->robot->addComponent<game::HeroClimbButton>();
  piece("climbObject", {0, 6, 1});
  world.input().setAxis("Vertical", 1);
  button->ClimbDown();  // pointer down on the Climb button
  step(2);
  button->ClimbUp();
  EXPECT_EQ(c().baseState, BaseState::Climb);
  stepSeconds(1.5f);
  ASSERT_EQ(c().climbState, ClimbState::Edge);
  // Off the ledge (jump), then the gamepad's Y grabs it again.
  tap(Key::Space);
  stepSeconds(2);
  ASSERT_EQ(c().baseState, BaseState::Base);
  rig->robot->transform().setPosition({0, 0, 0});
  c().curT = nullptr;
  step(3);
  pressKey(Key::JoystickButton3);
  step(2);
  releaseKey(Key::JoystickButton3);
  step(2);
  EXPECT_EQ(c().baseState, BaseState::Climb);
  EXPECT_FALSE(world.input().getKey(Key::E)) << "released with the gamepad button";
}

TEST_F(HeroClimbTest, MatchPMovesFastOrSlowAndNotWithinTwoDecimals) {
  struct Case {
    float dist, moved;  // moved: signed distance along +z per second
  };
  const float s = c().climbSpeed;
  const Case cases[] = {
      {0.203f, 0},          // prints as 0.20: no correction
      {0.5f, 4 * s},        // far too far: fast toward +z
      {0.25f, 0.75f * s},   // a little too far: slow
      {0.05f, -4 * s},      // far too close: fast back
      {0.15f, -0.75f * s},  // a little too close: slow back
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dist);
    rig->body->setIsKinematic(true);
    rig->robot->transform().setPosition({0, 5, 0});
    c().MatchP(k.dist, 0.2f, {0, 0, 1}, {0, 0, -1});
    EXPECT_NEAR(pos().z, k.moved * world.time().deltaTime, 1e-5f);
  }
}

}  // namespace
