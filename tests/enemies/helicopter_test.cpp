// Helicopters: the patrol mode's hover, patrol and hand-over at 600 and 300 m, its route
// stepping; the fight mode's ceiling, vertical gap, break-off, cruise, turn and avoidance with
// their numbers, the launcher allowed only while approaching, and a missing launcher or route.
#include <gtest/gtest.h>

#include "enemies/helicopter_behaviour.h"
#include "enemies/helicopter_behaviour_f.h"
#include "enemies/patrol_route.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "tests/enemies/route_builder.h"
#include "tests/support/world_fixture.h"
#include "weapons/shoot_guide_missile.h"

namespace game {
namespace {

using State = HelicopterBehaviourF::HeliState;

class Heli : public eng::test::World {
 protected:
  Heli() {
    player = &make("Player", {0, 0, 0});
    player->tag = "Player";
  }
  // A helicopter at `at` facing +z with both modes and a launcher; the fight mode off.
  eng::GameObject& heli(eng::Vec3 at, bool withLauncher = true) {
    eng::GameObject& h = make("HelicopterEnemy", at);
    if (withLauncher) launcher = h.addComponent<ShootGuideMissile>();
    patrol = h.addComponent<HelicopterBehaviour>();
    fight = h.addComponent<HelicopterBehaviourF>();
    fight->setEnabled(false);
    fight->detectLayers = 1;
    return h;
  }
  PatrolRoute& route(std::vector<eng::Vec3> points, bool pingPong = false) {
    return test::makeRoute(world, points, pingPong);
  }
  // The fight mode alone, in `state`, the player at `target`.
  eng::GameObject& fighter(eng::Vec3 at, State state, eng::Vec3 target = {0, 0, 0}) {
    player->transform().setPosition(target);
    eng::GameObject& h = heli(at);
    patrol->setEnabled(false);
    fight->setEnabled(true);
    fight->heliState = state;
    return h;
  }
  eng::GameObject* player = nullptr;
  ShootGuideMissile* launcher = nullptr;
  HelicopterBehaviour* patrol = nullptr;
  HelicopterBehaviourF* fight = nullptr;
};

TEST_F(Heli, PatrolHoversFarAwayPatrolsNearerAndFightsWithin300) {
  struct Case {
    float distance;
    bool moves, fights;
  } cases[] = {{700, false, false}, {450, true, false}, {250, true, true}};
  for (const Case& c : cases) {
    PatrolRoute& r = route({{c.distance, 50, 100}, {c.distance, 50, -100}});
    eng::GameObject& h = heli({c.distance, 50, 0});
    patrol->patrolRoute = &r;
    step(30);
    const bool moved = glm::length(h.transform().position() - eng::Vec3(c.distance, 50, 0)) > 0.5f;
    EXPECT_EQ(moved, c.moves) << c.distance;
    EXPECT_EQ(fight->enabled(), c.fights) << c.distance;
    EXPECT_EQ(patrol->enabled(), !c.fights) << c.distance << ": the hand-over is for good";
    world.destroyImmediate(h);
    world.destroyImmediate(r.gameObject());
  }
}

TEST_F(Heli, PatrolStepsRoundItsRouteAndAOnePointBackAndForthRouteHolds) {
  PatrolRoute& loop = route({{400, 50, 0}, {400, 50, 30}, {430, 50, 30}});
  heli({400, 50, -1});
  patrol->patrolRoute = &loop;
  patrol->patrolPointRadius = 4;
  patrol->angularSpeed = 4;  // turns tight enough to reach each point of a 30 m square
  std::vector<int> seen{patrol->NextPatrolPoint()};
  for (int i = 0; i < 60 * 40; ++i) {
    step();
    if (patrol->NextPatrolPoint() != seen.back()) seen.push_back(patrol->NextPatrolPoint());
  }
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{0, 1, 2, 0})) << "a loop starts over";

  PatrolRoute& one = route({{500, 50, 0}}, true);
  eng::GameObject& h = heli({500, 50, 1});
  patrol->patrolRoute = &one;
  patrol->patrolPointRadius = 3;
  step(120);
  EXPECT_EQ(patrol->NextPatrolPoint(), 0) << "held at its one point, never -1";
  EXPECT_LT(glm::length(h.transform().position() - eng::Vec3(500, 50, 0)), 40.f);
}

TEST_F(Heli, AMissingRouteOrLauncherIsLoggedOnceAndItHovers) {
  eng::GameObject& h = heli({200, 50, 0}, false);
  step(30);
  EXPECT_EQ(h.transform().position(), eng::Vec3(200, 50, 0));
  fight->setEnabled(true);
  step(30);
  EXPECT_EQ(h.transform().position(), eng::Vec3(200, 50, 0));
  EXPECT_EQ(loggedCount("HelicopterBehaviour on 'HelicopterEnemy': no patrol route; it hovers"), 1);
  EXPECT_EQ(loggedCount("HelicopterBehaviourF on 'HelicopterEnemy': no ShootGuideMissile; it hovers"), 1);
}

TEST_F(Heli, AboveTheCeilingItSinksInEveryState) {
  for (State s : {State::Attack, State::Idle, State::Turn, State::Avoid}) {
    // Far off, high above the player: no vertical gap correction, only the ceiling.
    eng::GameObject& h = fighter({0, 131, -390}, s);
    fight->UDSpeed = 3;
    const float y0 = h.transform().position().y;
    step();
    EXPECT_NEAR(h.transform().position().y, y0 - 3.f / 60, 1e-3f) << int(s);
    world.destroyImmediate(h);
  }
}

TEST_F(Heli, TheVerticalGapMovesAwayFromATargetWithinTheWindow) {
  struct Case {
    State state;
    float above;  // helicopter height over the player
    float moved;  // per frame, in UDSpeed x dt
  } cases[] = {{State::Attack, 5, 1},  {State::Attack, 12, 0}, {State::Attack, -5, -1},
               {State::Idle, 15, 1},   {State::Idle, 25, 0},   {State::Attack, 0, 0}};
  for (const Case& c : cases) {
    eng::GameObject& h = fighter({0, 60 + c.above, -300}, c.state, {0, 60, 0});
    step();
    EXPECT_NEAR(h.transform().position().y - (60 + c.above), c.moved * 3.f / 60, 1e-3f)
        << "state " << int(c.state) << ", " << c.above << " m above";
    world.destroyImmediate(h);
  }
}

TEST_F(Heli, AttackApproachesFiringAndBreaksOffOverheadOrWhenThePlayerLeavesItsNose) {
  eng::GameObject& h = fighter({0, 40, -200}, State::Attack);
  step();
  EXPECT_EQ(fight->heliState, State::Attack);
  EXPECT_TRUE(launcher->shootable) << "approaching: the launcher may fire";
  EXPECT_GT(h.transform().position().z, -200.f);
  // Nearly overhead (14 m off horizontally): it breaks off into Idle.
  h.transform().setPosition({0, 40, -14});
  step();
  EXPECT_EQ(fight->heliState, State::Idle);
  EXPECT_FALSE(launcher->shootable);
  // Off its nose by more than 60 degrees.
  eng::GameObject& h2 = fighter({0, 40, -100}, State::Attack, {100, 0, -90});
  step();
  EXPECT_EQ(fight->heliState, State::Idle);
  (void)h2;
}

TEST_F(Heli, IdleCruisesTenSecondsOrTo400ThenTurnsAt80DegreesASecondToAttack) {
  eng::GameObject& h = fighter({0, 40, 20}, State::Idle);  // just past the player, facing away
  step(60 * 9);
  EXPECT_EQ(fight->heliState, State::Idle) << "nine seconds: still cruising";
  step(60 * 2);
  EXPECT_EQ(fight->heliState, State::Turn);
  const float yaw0 = h.transform().eulerAngles().y;
  step(30);
  EXPECT_NEAR(eng::signedAngle(h.transform().eulerAngles().y - yaw0), 40, 1.5f) << "80 degrees a second";
  for (int i = 0; i < 300 && fight->heliState == State::Turn; ++i) step();
  EXPECT_EQ(fight->heliState, State::Attack) << "within 20 degrees of the player";
  // Beyond maxDistance a fresh cruise turns back at once.
  fighter({0, 40, 450}, State::Idle);
  step();
  EXPECT_EQ(fight->heliState, State::Turn);
}

TEST_F(Heli, AnObstacleAheadIsAvoidedARoundFreezesItAndAClearSkyEndsTheAvoidance) {
  eng::GameObject& wall = make("Wall", {0, 40, -170});
  wall.addComponent<eng::BoxCollider>()->setSize({80, 80, 2});
  eng::GameObject& h = fighter({0, 40, -190}, State::Attack);
  step();
  EXPECT_EQ(fight->heliState, State::Avoid) << "the forward probe met the wall";
  EXPECT_FALSE(launcher->shootable);
  const float yaw0 = h.transform().eulerAngles().y;
  step(60);
  EXPECT_GT(std::abs(eng::signedAngle(h.transform().eulerAngles().y - yaw0)), 5.f) << "it turns away";
  world.destroyImmediate(wall);
  step(60 * 3);
  EXPECT_EQ(fight->heliState, State::Avoid) << "clear for less than 4 s";
  step(60 * 2);
  EXPECT_EQ(fight->heliState, State::Idle);

  // A missile across the probe freezes it for the frame, state unchanged.
  eng::GameObject& round = make("Missile", {0, 40, -60});
  round.tag = "missile";
  round.addComponent<eng::BoxCollider>()->setSize({3, 3, 3});
  eng::GameObject& h2 = fighter({0, 40, -75}, State::Attack);
  const eng::Vec3 at = h2.transform().position();
  step();
  EXPECT_EQ(fight->heliState, State::Attack);
  EXPECT_EQ(h2.transform().position(), at) << "no move this frame";
}

}  // namespace
}  // namespace game
