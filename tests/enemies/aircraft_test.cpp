// Enemy aircraft: the flight model's response to a steering point and its straight-flight
// mode; the AI's states, transitions and firing conditions.
#include <gtest/gtest.h>

#include "enemies/ai_controller.h"
#include "enemies/flight_system.h"
#include "enemies/weapon_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/world_fixture.h"
#include "weapons/weapon_launcher.h"

namespace {

using eng::Vec3;
using game::AIState;

// Builds the jet that every test here flies. jet() keeps pointers to the parts it made, so a test
// puts a state, a target or a speed straight into them, runs the world with step() or
// stepSeconds(), and reads the same fields back.
class Aircraft : public eng::test::World {
 protected:
  // A jet at `at` looking along +z, with a flight model, a weapon holder with one launcher
  // that fires a plain template, and (when `ai`) its AI.
  eng::GameObject& jet(Vec3 at, bool ai = true) {
    eng::GameObject& g = make("f16a", at);
    // The jet stays switched off while its parts are added and wired. The setActive(true) at the
    // end brings it into play with launcher, shell and weapon list already in place.
    g.setActive(false);
    auto* rb = g.addComponent<eng::Rigidbody>();
    rb->setUseGravity(false);
    rb->setFreezeRotation(true);
    flight = g.addComponent<game::FlightSystem>();
    auto* wc = g.addComponent<game::WeaponController>();
    eng::GameObject& gun = make("Gun", at, &g);
    launcher = gun.addComponent<game::WeaponLauncher>();
    launcher->InfinityAmmo = false;
    // shots() subtracts Ammo from this same 100000, so the two numbers have to change together,
    // and the ammunition has to be finite for the count to move.
    launcher->Ammo = launcher->AmmoMax = 100000;
    launcher->FireRate = 0;
    shell = &make("shell");
    shell->setActive(false);
    launcher->Shell = shell;
    launcher->ShellOuter = {&gun.transform()};
    wc->WeaponLists = {launcher};
    // The parameter hides the member of the same name, hence this->.
    if (ai) this->ai = g.addComponent<game::AIController>();
    g.setActive(true);
    return g;
  }
  // Counts rounds by the ammunition used: with Ammo at 99999 it returns 1. It needs jet() to have
  // run, as launcher is null before that.
  int shots() const { return 100000 - launcher->Ammo; }
  // These are filled in by jet() and replaced when it is called again. Without an AI, `ai` stays
  // null, so tests that pass false must not touch it.
  game::FlightSystem* flight = nullptr;
  game::AIController* ai = nullptr;
  game::WeaponLauncher* launcher = nullptr;
  eng::GameObject* shell = nullptr;
};

// heading() is the cosine of the angle between nose and steering point. It starts near 0.71, as
// the point lies 45 degrees to the right, so the check asks for more than about 0.81, which is
// within some 36 degrees.
TEST_F(Aircraft, FlightModelTurnsTowardItsSteeringPointAndFliesAtItsSpeed) {
  eng::GameObject& g = jet({0, 100, 0}, false);
  flight->FollowTarget = true;
  flight->PositionTarget = {300, 100, 300};
  auto heading = [&] {
    return eng::dot(eng::normalized(flight->PositionTarget - g.transform().position()), g.transform().forward());
  };
  float before = heading();
  stepSeconds(3);
  EXPECT_GT(heading(), before + 0.1f) << "turns toward the point on its right";
  auto* rb = g.get<eng::Rigidbody>();
  EXPECT_NEAR(rb->speed(), flight->Speed + flight->MoveSpeed, 5.f);
  EXPECT_GT(eng::dot(eng::normalized(rb->velocity()), g.transform().forward()), 0.99f) << "flies along its nose";
}

// The test sets neither FollowTarget nor Sangsung at first, so the 50 m/s given by hand has to die
// away within a second. With Sangsung on, one second must cover 40 m along z and leave x alone.
TEST_F(Aircraft, WithNeitherModeItBrakesAndInStraightFlightItRunsAt40) {
  eng::GameObject& g = jet({0, 100, 0}, false);
  auto* rb = g.get<eng::Rigidbody>();
  rb->setVelocity({0, 0, 50});
  stepSeconds(1);
  EXPECT_LT(rb->speed(), 1.f);
  flight->Sangsung = true;
  Vec3 p = g.transform().position();
  stepSeconds(1);
  EXPECT_NEAR(g.transform().position().z - p.z, 40.f, 1.5f);
  EXPECT_NEAR(g.transform().position().x, p.x, 1e-3);
}

// The object named "Player" is looked up when the jet flies, not only when it wakes: far from
// a player that came into play later it turns to it at once.
TEST_F(Aircraft, FarFromAPlayerThatAppearedLaterItFacesIt) {
  // The jet starts with its nose along +z, at a right angle to the player's direction, so the dot
  // product goes from 0 to above 0.99 in one step: this is a snap round, not a gradual turn.
  eng::GameObject& g = jet({0, 100, 0});
  step();
  make("Player", {1000, 100, 0});
  step();
  EXPECT_GT(eng::dot(g.transform().forward(), Vec3{1, 0, 0}), 0.99f);
}

// SpeedUp() is called directly with a frame time set by hand and no step in between. Half of the
// gap from 100 to 1000 is closed, which gives 550.
TEST_F(Aircraft, SpeedUpDrivesMoveSpeedTowardItsMaximum) {
  jet({0, 100, 0}, false);
  flight->MoveSpeed = 100;
  flight->SpeedMax = 1000;
  world.time().deltaTime = 0.05f;
  flight->SpeedUp();
  EXPECT_NEAR(flight->MoveSpeed, 100 + (1000 - 100) * 0.5f, 1e-3);
}

// Thirty steps are half a second at 60 steps a second, short of the one second in TimeToLock. The
// next 1.2 seconds carry the total to about 1.7, well past it.
TEST_F(Aircraft, PatrolLocksOnToThePlayerAndAttacks) {
  eng::GameObject& player = make("Player", {0, 100, 250});
  jet({0, 100, 0});
  ai->TimeToLock = 1;
  step(30);
  EXPECT_EQ(ai->AIstate, AIState::Patrol) << "not before TimeToLock";
  stepSeconds(1.2f);
  EXPECT_EQ(ai->AIstate, AIState::Attacking);
  EXPECT_EQ(ai->Target.get(), &player);
  EXPECT_TRUE(flight->FollowTarget);
}

// The first two cases differ in attackRate alone, so the rate of 99 accounts for the silence of
// the second.
struct FireCase {
  const char* what;
  Vec3 player;
  int attackRate;
  bool fires;
};
class Firing : public Aircraft, public ::testing::WithParamInterface<FireCase> {};

// State and target are written in directly, which skips the lock-on from patrol and tests the
// firing conditions by themselves.
TEST_P(Firing, OnlyInFrontAndInRange) {
  const FireCase& c = GetParam();
  eng::GameObject& player = make("Player", c.player);
  jet({0, 100, 0});
  ai->AttackRate = c.attackRate;
  ai->AIstate = AIState::Attacking;
  ai->Target = &player;
  flight->FollowTarget = false;  // hold still: the case is about where the player is
  float move = flight->MoveSpeed;
  for (int i = 0; i < 20; ++i) {
    // The player is put back before each step, so the distance and angle of the case hold for all
    // 20 steps.
    player.transform().setPosition(c.player);
    step();
  }
  EXPECT_EQ(shots() > 0, c.fires) << c.what;
  // With the 300 m named in the cases, the player at 400 m is the one that gets here: too far to
  // shoot at, so the jet must gain speed instead.
  if (eng::distance(c.player, {0, 100, 0}) > ai->DistanceAttack) {
    EXPECT_GT(flight->MoveSpeed, move) << "speeds up";
  }
}

// Tests are named case0 to case3 by index, because GoogleTest allows just letters, digits and
// underscores in these names and the `what` texts contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, Firing,
                         ::testing::Values(FireCase{"ahead at 200 m", {0, 100, 200}, 80, true},
                                           FireCase{"ahead at 200 m, AttackRate 99", {0, 100, 200}, 99, false},
                                           FireCase{"behind at 200 m", {0, 100, -200}, 0, false},
                                           FireCase{"ahead beyond 300 m", {0, 100, 400}, 0, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// At 80 m the player is inside the break-off distance, so one step is enough. The two waits
// bracket the return: 24.5 s is just before the earliest moment of 25 s, and 29.5 s is just after
// the latest of 29 s.
TEST_F(Aircraft, CloseInFrontItBreaksOffAndReturnsToTheAttackLater) {
  eng::GameObject& player = make("Player", {0, 100, 80});
  jet({0, 100, 0});
  ai->AIstate = AIState::Attacking;
  ai->Target = &player;
  step();
  EXPECT_EQ(ai->AIstate, AIState::TurnPosition);
  EXPECT_FALSE(ai->Gunfirfalg) << "the frame of the break ends without a shot flag";
  EXPECT_EQ(flight->rspeed, 1.f);
  player.transform().setPosition({0, 100, -5000});  // far away: no new break
  stepSeconds(24.5f);
  EXPECT_EQ(ai->AIstate, AIState::TurnPosition);
  stepSeconds(5.0f);
  EXPECT_EQ(ai->AIstate, AIState::Attacking) << "25 to 29 s after the break";
}

// At 40 m/s and 20 degrees the jet gains about 13.7 m each second, so the 110 m from height 40 to
// 150 take some 8 of the 15 seconds.
TEST_F(Aircraft, LowWithNothingAheadItPullsUpUntilAbove150) {
  make("Player", {300, 40, 0});  // near: no long-range facing
  eng::GameObject& g = jet({0, 40, 0});
  g.transform().setEulerAngles({340, 0, 0});  // 20 degrees nose up
  step();
  EXPECT_EQ(ai->AIstate, AIState::FlyUP);
  EXPECT_TRUE(flight->Sangsung);
  EXPECT_TRUE(ai->timefalg);
  stepSeconds(15);
  EXPECT_GT(g.transform().position().y, 150.f);
  EXPECT_EQ(ai->AIstate, AIState::TurnPosition);
  EXPECT_FALSE(flight->Sangsung);
}

// The player is far off but straight ahead at the same height, so facing it leaves the nose level.
// Three seconds at 40 m/s make about 120 m, hence the limit of 100.
TEST_F(Aircraft, LevelAtPullUpItDoesNotClimbByItself) {
  make("Player", {0, 40, 5000});
  eng::GameObject& g = jet({0, 40, 0});
  stepSeconds(3);
  EXPECT_EQ(ai->AIstate, AIState::FlyUP);
  EXPECT_NEAR(g.transform().position().y, 40.f, 0.5f);
  EXPECT_GT(g.transform().position().z, 100.f) << "flies on level at 40 m/s";
}

TEST_F(Aircraft, ObstacleAheadPullsUpButAMissileDoesNot) {
  make("Player", {300, 100, 0});
  eng::GameObject& wall = make("wall", {0, 100, 60});
  wall.addComponent<eng::BoxCollider>()->setSize({50, 50, 2});
  jet({0, 100, 0});
  step();
  EXPECT_EQ(ai->AIstate, AIState::FlyUP);

  // The same box now counts as a missile, and the state is reset by hand because the first half
  // left it at FlyUP. At height 30 an empty view ahead would also start a climb, so the missile
  // must neither trigger one as an obstacle nor be treated as nothing ahead.
  wall.tag = "missile";
  ai->AIstate = AIState::Patrol;
  eng::GameObject& g = *world.find("f16a");
  g.transform().setPosition({0, 30, 0});  // low, with the missile straight ahead
  wall.transform().setPosition({0, 30, 60});
  step();
  EXPECT_NE(ai->AIstate, AIState::FlyUP);
}

// The flag is a one-time request: the jet clears it in the step that acts on it, so it has to be
// set again for the second change.
TEST_F(Aircraft, AttackFlagTogglesAttackAndPatrol) {
  eng::GameObject& player = make("Player", {0, 100, 5000});
  jet({0, 100, 0});
  ai->AIstate = AIState::Attacking;
  ai->Target = &player;
  ai->attakingflag = true;
  step();
  EXPECT_FALSE(ai->attakingflag);
  EXPECT_EQ(ai->AIstate, AIState::Patrol) << "an attacking jet goes back to patrol";
  EXPECT_EQ(ai->Target.get(), &player);
  // Read after the first change, so the comparison covers the step back into the attack and
  // nothing earlier.
  const float move = flight->MoveSpeed;
  ai->attakingflag = true;
  step();
  EXPECT_FALSE(ai->attakingflag);
  EXPECT_EQ(ai->AIstate, AIState::Attacking) << "a patrolling one attacks";
  EXPECT_GT(flight->MoveSpeed, move) << "and speeds up";
}

// The jet breaks off an attack once the target is closer than a third of its firing distance.
TEST_F(Aircraft, TheBreakOffComesInsideAThirdOfTheFiringDistance) {
  // The two distances lie on either side of 100 m, a third of the 300 m firing distance.
  for (auto [ahead, breaks] : {std::pair{95.f, true}, std::pair{105.f, false}}) {
    SCOPED_TRACE(ahead);
    // Each round needs an empty world, or the first round's player and jet would still be there.
    // jet() then points the fixture's fields at the new parts.
    world.clear();
    eng::GameObject& player = make("Player", {0, 100, ahead});
    jet({0, 100, 0});
    ai->AIstate = AIState::Attacking;
    ai->Target = &player;
    flight->FollowTarget = false;
    step();
    EXPECT_EQ(ai->AIstate, breaks ? AIState::TurnPosition : AIState::Attacking);
  }
}

// The list holds one launcher, so 3 and -1 both fall outside it and must use no ammunition.
// Switching from index 0 would give 1, the list length, and so goes back to 0.
TEST_F(Aircraft, WeaponControllerFiresOnlyExistingEntries) {
  jet({0, 100, 0}, false);
  auto* wc = world.find("f16a")->get<game::WeaponController>();
  wc->LaunchWeapon(3);
  wc->LaunchWeapon(-1);
  EXPECT_EQ(shots(), 0);
  step();
  wc->LaunchWeapon(0);
  EXPECT_EQ(shots(), 1);
  wc->SwitchWeapon();
  EXPECT_EQ(wc->CurrentWeapon, 0) << "wraps at the list length";
}

}  // namespace
