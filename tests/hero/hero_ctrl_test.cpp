// The robot controller on foot: input snapshot, jump rules, turning, the landing timer,
// emotes, command fall-through, the flight take-off and the root-motion travel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "tests/hero/hero_rig.h"
#include "tests/support/world_fixture.h"

namespace {

using eng::Key;
using game::BaseState;

// Drives a robot controller through simulated steps and checks the animator parameters, body
// velocity and pose that come out. The fixture builds a HeroRig on a floor and lets it settle; a
// test then sets keys, axes or controller fields, calls step() and reads the result. With a frame
// time of 0.02 s, step counts double as durations, so 50 steps are one second. Axes, held keys and
// animator parameters carry over from step to step, which is why the tests that loop over cases
// put them back between cases.
class HeroCtrlTest : public eng::test::World {
 protected:
  HeroCtrlTest() {
    // One fixed step per frame, so a key pressed in a frame is seen by exactly one step.
    world.setFrameTime(0.02f);
    rig = std::make_unique<game::test::HeroRig>(world);
    step(5);  // settle on the floor
  }
  /// Presses the keys for one frame (one fixed step) and releases them.
  void tap(std::initializer_list<Key> keys) {
    // All the keys go down before the single step, so a combination reaches the controller in the
    // same step.
    for (Key k : keys) pressKey(k);
    step();
    for (Key k : keys) releaseKey(k);
    // The second step lets the release register, so a later tap of the same key counts as a new
    // press.
    step();
  }
  eng::Animator& a() { return *rig->anim; }
  game::HeroCtrl& c() { return *rig->ctrl; }
  // Keeps a reference to the fixture's world; as a member of the derived class it is destroyed
  // before the base fixture.
  std::unique_ptr<game::test::HeroRig> rig;
};

TEST_F(HeroCtrlTest, CreationSetsUpTheBodyTheAnimatorAndTheLayers) {
  EXPECT_FLOAT_EQ(rig->body->mass(), 3);
  EXPECT_TRUE(rig->body->freezeRotation());
  EXPECT_FLOAT_EQ(a().speed, c().animSpeed);
  EXPECT_TRUE(eng::Physics::of(world).getIgnoreLayerCollision(8, 9));
  // HeroRig leaves the controller's cam unset and only tags its camera "MainCamera", so the
  // controller has to have found it itself.
  EXPECT_EQ(c().cam.get(), rig->camObj);
  EXPECT_FLOAT_EQ(c().cacheDist, c().climbCheckDistance);
  EXPECT_EQ(c().liftVector, eng::Vec3(0, 2, 0));
  EXPECT_EQ(c().bones.size(), 2u) << "the robot's node and its one child";
  EXPECT_FLOAT_EQ(a().getLayerWeight(1), 1);
  EXPECT_TRUE(logged("Root Bone not assigned! -  Please assign your character's root bone to the Root Bone field"));
  EXPECT_TRUE(c().Grounded());
}

TEST_F(HeroCtrlTest, LimbBodiesTurnKinematicAndLimbCollidersTurnIntoTriggers) {
  eng::GameObject& robot = world.create("Robot2");
  robot.addComponent<eng::Rigidbody>();
  auto* own = robot.addComponent<eng::CapsuleCollider>();
  eng::GameObject& limb = world.create("Arm", &robot.transform());
  auto* limbBody = limb.addComponent<eng::Rigidbody>();
  auto* limbBox = limb.addComponent<eng::BoxCollider>();
  // The limb must be complete before this call: the checks follow without a step, so the
  // conversion has to happen while the component is being added.
  robot.addComponent<game::HeroCtrl>();
  EXPECT_TRUE(limbBody->isKinematic());
  EXPECT_TRUE(limbBox->isTrigger());
  EXPECT_FALSE(own->isTrigger());
}

TEST_F(HeroCtrlTest, LeftShiftFreezesLookAndTurningAndTogglesSprinting) {
  // The axis stays at 1 to the end of the test, so the zero look input and the steady yaw below
  // come from the held key, not from a missing mouse signal.
  world.input().setAxis("Mouse X", 1);
  step(10);
  const float turning = rig->yaw();
  EXPECT_GT(turning, 1.f);
  const float mouseParam = a().getFloat("MouseX");
  pressKey(Key::LeftShift);
  step();
  EXPECT_TRUE(a().getBool("Sprinting")) << "the press of Left Shift toggles sprinting";
  EXPECT_FLOAT_EQ(c().mX, 0);
  const float held = rig->yaw();
  step(10);
  EXPECT_NEAR(rig->yaw(), held, 1e-3f) << "no turning while Left Shift is held";
  step(90);
  EXPECT_NEAR(rig->yaw(), held, 1e-3f);
  EXPECT_LT(std::abs(a().getFloat("MouseX")), mouseParam / 4) << "the MouseX parameter decays toward 0";
  releaseKey(Key::LeftShift);
}

TEST_F(HeroCtrlTest, FullLookInputTurnsFortyFiveDegreesPerSecond) {
  world.input().setAxis("Mouse X", 1);
  step();  // the axis holds from this frame on
  const float before = rig->yaw();
  // 50 steps of 0.02 s make one second, so the yaw difference reads directly as degrees per
  // second.
  step(50);
  EXPECT_NEAR(rig->yaw() - before, 45.f, 0.5f);
}

TEST_F(HeroCtrlTest, OnlyTheFirstMatchingCommandOfAStepApplies) {
  struct Case {
    const char* what;
    std::initializer_list<Key> keys;
    bool canNextWeapon;
    bool dance;
    int randomM;
    bool pull;
  };
  const Case cases[] = {
      {"H and J together: the first emote", {Key::H, Key::J}, true, true, 1, false},
      {"J and K together: J's variant", {Key::J, Key::K}, true, true, 2, false},
      {"K alone", {Key::K}, true, true, 3, false},
      {"Q takes the step", {Key::Q, Key::H}, true, false, 0, false},
      {"Q locked falls through to the emote", {Key::Q, Key::H}, false, true, 1, false},
      {"an emote wins over the lever", {Key::H, Key::L}, true, true, 1, false},
      {"the lever alone", {Key::L}, true, false, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Parameters outlive a case, so the three results are cleared first; otherwise a Dance set by
    // one row would pass for the next row's result.
    a().setBool("Dance", false);
    a().setBool("Pull", false);
    a().setInt("RandomM", 0);
    c().canNextWeapon = k.canNextWeapon;
    for (Key key : k.keys) pressKey(key);
    step();
    EXPECT_EQ(a().getBool("Dance"), k.dance);
    EXPECT_EQ(a().getInt("RandomM"), k.randomM);
    EXPECT_EQ(a().getBool("Pull"), k.pull);
    for (Key key : k.keys) releaseKey(key);
    step();
    // Leaves whatever emote or lever clip the case started, so the next row begins from idle.
    a().play("MoveTree.Idle");
    step();
  }
}

TEST_F(HeroCtrlTest, JumpGivesUpwardSpeedOnlyFromAStateThatAllowsIt) {
  struct Case {
    const char* state;
    bool lifts;
  };
  const Case cases[] = {
      {"MoveTree.Idle", true}, {"Jump.JumpUp", false}, {"Jump.Land", false}, {"Jump.LedgeJump", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.state);
    // The idle case leaves the robot rising at more than 3 m/s; without this reset the refused
    // states would inherit that speed and fail.
    rig->robot->transform().setPosition({0, 0, 0});
    rig->body->setVelocity({0, 0, 0});
    a().setBool("Jump", false);
    a().play(k.state);
    step();  // the state is the one the ground routine reads
    world.input().buttonDown("Jump");
    step();
    world.input().buttonUp("Jump");
    if (k.lifts)
      EXPECT_GT(rig->body->velocity().y, 3.f);
    else
      EXPECT_LT(rig->body->velocity().y, 0.5f);
  }
}

TEST_F(HeroCtrlTest, JumpIsRefusedWhenJumpingIsSwitchedOff) {
  c().canJump = false;
  world.input().buttonDown("Jump");
  step();
  EXPECT_LT(rig->body->velocity().y, 0.5f);
}

TEST_F(HeroCtrlTest, OnTheGroundThebodyKeepsNoHorizontalVelocity) {
  rig->body->setVelocity({5, 0, -3});
  step();
  const eng::Vec3 v = rig->body->velocity();
  EXPECT_FLOAT_EQ(v.x, 0);
  EXPECT_FLOAT_EQ(v.z, 0);
  const eng::Vec3 p = rig->robot->transform().position();
  // 20 steps are 0.4 s, in which an undamped 5 m/s push would carry the robot 2 m along x.
  step(20);
  EXPECT_NEAR(rig->robot->transform().position().x, p.x, 1e-3f) << "a push does not slide the robot";
}

TEST_F(HeroCtrlTest, TheLandingTimerFollowsTheAirAndGroundRules) {
  // On the ground with CanLand true the timer is held at 0.
  a().setBool("CanLand", true);
  step();
  EXPECT_FLOAT_EQ(c().groundTime, 0);
  // Airborne: false on the first step, true from 0.2 s, counting stops past 0.3 s.
  rig->airborne(true);
  step();
  EXPECT_FALSE(c().Grounded());
  EXPECT_FALSE(a().getBool("CanLand"));
  // Together with the first airborne step this makes 9 steps, 9 x 0.02 = 0.18 s, just short of the
  // 0.2 s threshold.
  step(8);  // 0.18 s
  EXPECT_FALSE(a().getBool("CanLand"));
  step(2);  // 0.22 s
  EXPECT_TRUE(a().getBool("CanLand"));
  step(20);
  // 31 airborne steps would add up to 0.62 s, but counting ends with the first value past 0.3. The
  // tolerance is about half a step, so stopping one step early at 0.30 or late at 0.34 fails.
  EXPECT_NEAR(c().groundTime, 0.32f, 0.011f) << "the timer stops once past 0.3 s";
  // A hop shorter than 0.2 s: the timer counts on over the ground until 0.4 s in all.
  rig->airborne(false);
  step();
  // CanLand was already true on touching down, so the ground rule clears the timer within one
  // step.
  EXPECT_FLOAT_EQ(c().groundTime, 0);
  rig->airborne(true);
  step(5);  // 0.1 s in the air
  EXPECT_FALSE(a().getBool("CanLand"));
  rig->airborne(false);
  // 5 steps in the air and 13 on the floor give 18 x 0.02 = 0.36 s. That is past the airborne
  // limit of 0.2 s, yet CanLand stays false because the ground limit of 0.4 s applies now.
  step(13);  // 0.36 s in all
  EXPECT_FALSE(a().getBool("CanLand"));
  // Three more steps bring the total to 0.42 s, past 0.4.
  step(3);
  EXPECT_TRUE(a().getBool("CanLand"));
}

TEST_F(HeroCtrlTest, FlightTakeOffNeedsCanFlyAndEndsTheGroundPassWithout) {
  // Set once for the whole test: the request has to outlast the six refused steps and take effect
  // as soon as canFly turns true.
  c().isflystart = true;
  c().canFly = false;
  world.input().setAxis("Mouse X", 1);
  world.input().buttonDown("Jump");
  step();
  step(5);
  EXPECT_EQ(c().baseState, BaseState::Base);
  EXPECT_LT(rig->body->velocity().y, 0.5f) << "no jump while the take-off check ends the pass";
  EXPECT_NEAR(rig->yaw(), 0.f, 1e-3f) << "no turning either";
  world.input().buttonUp("Jump");
  world.input().setAxis("Mouse X", 0);

  c().canFly = true;
  // HeroRig fills in only the base controller, so the flight one is loaded here, before the step
  // that switches the animator to it.
  c().animCtrl.fly = game::test::shippedController("anim/robot_fly.json");
  step();
  EXPECT_EQ(c().baseState, BaseState::Fly);
  EXPECT_TRUE(c().isflying);
  EXPECT_FALSE(rig->body->useGravity());
  EXPECT_TRUE(logged("flyyyyyyy"));
  EXPECT_EQ(a().runtimeController(), c().animCtrl.fly.get());
}

TEST_F(HeroCtrlTest, ClimbKeyWithClimbingOffEndsThatStepsGroundPass) {
  c().canClimb = false;
  pressKey(Key::E);
  // Jump goes down in the same step as the climb key, so the missing lift shows that the pass
  // ended before the jump was handled.
  world.input().buttonDown("Jump");
  step();
  EXPECT_LT(rig->body->velocity().y, 0.5f);
  releaseKey(Key::E);
  world.input().buttonUp("Jump");
  step();
  // With climbing allowed and nothing to climb, the same press is only a jump.
  c().canClimb = true;
  pressKey(Key::E);
  world.input().buttonDown("Jump");
  step();
  EXPECT_GT(rig->body->velocity().y, 3.f);
  EXPECT_EQ(c().baseState, BaseState::Base);
}

TEST_F(HeroCtrlTest, GaitKeysToggleAndThePlayedGaitSwitchesOff) {
  tap({Key::V});
  EXPECT_TRUE(a().getBool("Sneaking"));
  tap({Key::LeftShift});
  EXPECT_TRUE(a().getBool("Sprinting"));
  EXPECT_FALSE(a().getBool("Sneaking"));
  // Puts the animator into the sprint state directly, since switching off depends on the gait
  // being played and not just on the Sprinting flag.
  a().play("SprintTree.TreeS");
  step();
  tap({Key::LeftShift});
  EXPECT_FALSE(a().getBool("Sprinting")) << "the key of the gait being played switches it off";
}

TEST_F(HeroCtrlTest, WalkingTravelIsTheClipTimesAnimSpeedTimesMoveSpeed) {
  world.input().setAxis("Vertical", 1);
  step(50);  // through the axis damping and into the walk
  const eng::Vec3 before = rig->robot->transform().position();
  step(50);
  // 50 steps are one second, so the distance is also the speed. Nothing has turned the robot, so
  // its travel lies along z.
  const float perSecond = rig->robot->transform().position().z - before.z;
  EXPECT_NEAR(perSecond, 1.5f * c().animSpeed * c().moveSpeed, 0.1f);
  EXPECT_TRUE(a().currentState(0).isName("MoveTree.Walk"));

  // Sprinting is three times faster, sneaking slower.
  c().moveSpeed = 1;
  tap({Key::LeftShift});
  step(30);
  const eng::Vec3 s0 = rig->robot->transform().position();
  step(50);
  // With moveSpeed at 1 that factor drops out, leaving 3 x 1.5 = 4.5 m/s times animSpeed.
  EXPECT_NEAR(rig->robot->transform().position().z - s0.z, 4.5f * c().animSpeed, 0.2f);
  tap({Key::V});
  step(30);
  const eng::Vec3 n0 = rig->robot->transform().position();
  step(50);
  const float sneak = rig->robot->transform().position().z - n0.z;
  EXPECT_GT(sneak, 0.3f);
  // The upper bound is the walking speed at moveSpeed 1; the lower one shows that the robot does
  // move while sneaking.
  EXPECT_LT(sneak, 1.5f * c().animSpeed);
}

TEST_F(HeroCtrlTest, WithoutAnAnimatorTheStepReadsInputOnly) {
  eng::GameObject& bare = world.create("Bare");
  bare.addComponent<eng::Rigidbody>();
  auto* h = bare.addComponent<game::HeroCtrl>();
  world.input().setAxis("Horizontal", 1);
  step(3);
  // Checks only for a positive value, because the damped axis need not have reached 1 after three
  // steps.
  EXPECT_GT(h->h, 0.f);
  EXPECT_FALSE(h->Grounded()) << "no grounded ray without an animator";
}

}  // namespace
