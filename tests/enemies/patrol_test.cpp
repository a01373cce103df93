// Patrol routes and vehicles: where a follower starts (the closest point and the 120 degree
// rule), how it steps around a loop and back and forth on a ping-pong route, what a one-point
// or empty route does, the designer's point tools, and the patrol vehicle's death: the
// player's rounds reach its health, it explodes, stops, sinks rolling and goes below -10 m.
#include <gtest/gtest.h>

#include "enemies/follow_target_patrol.h"
#include "enemies/manage_health.h"
#include "enemies/patrol_move_controller.h"
#include "enemies/patrol_route.h"
#include "enemies/waypoint.h"
#include "engine/kit/minimap_marker.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "tests/enemies/route_builder.h"
#include "tests/support/world_fixture.h"
#include "weapons/damage.h"
#include "weapons/shoot_bullet.h"

namespace game {
namespace {

// Shared fixture for the patrol tests: `route` lays out points, `follower` sets a truck on a
// route, and `visits` runs the world and records which point the truck heads for. The follower
// holds a pointer to the route, so both must stay alive while the world steps. The start point,
// vehicle and point-tool tests build on the same helpers.
class Patrol : public eng::test::World {
 protected:
  PatrolRoute& route(std::vector<eng::Vec3> points, bool pingPong = false) {
    return test::makeRoute(world, points, pingPong);
  }
  // No step runs in here, so a test can still change the speeds and the point radius before the
  // follower's first frame. `yaw` is in degrees about the vertical axis; 0 leaves the nose along
  // +z.
  PatrolMoveController& follower(PatrolRoute& r, eng::Vec3 at, float yaw = 0) {
    eng::GameObject& truck = make("Truck", at);
    truck.transform().setRotation(eng::euler({0, yaw, 0}));
    PatrolMoveController* m = truck.addComponent<PatrolMoveController>();
    m->patrolRoute = &r;
    return *m;
  }
  /// The points a follower heads for, in order, over `seconds`.
  std::vector<int> visits(PatrolMoveController& m, float seconds) {
    // The target is read after each step and stored only when it differs from the last one stored.
    // A loop therefore gives 0, 1, 2, 3, 0 rather than one entry per frame, and a follower that
    // holds gives a single entry.
    std::vector<int> seen;
    for (int f = 0; f < int(seconds * 60); ++f) {
      step();
      if (seen.empty() || seen.back() != m.nextPoint()) seen.push_back(m.nextPoint());
    }
    return seen;
  }
};

// A square with 20 m sides; on a loop the closing side runs from point 3 back to point 0. The
// expected indices and travel times below depend on this order and size.
const std::vector<eng::Vec3> kSquare{{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}};

TEST_F(Patrol, ALoopWrapsToItsFirstPointAndAPingPongRouteRunsBackAndForth) {
  PatrolRoute& loop = route(kSquare);
  PatrolMoveController& a = follower(loop, {0, 0, 10}, 180);  // on the way from 3 to 0
  a.moveSpeed = 10;
  a.angularSpeed = 1000;  // turns onto the point at once
  a.patrolPointRadius = 1;
  // Turning to the next point 1 m early makes the first leg about 9 m and each later one about 19
  // m. Ten seconds at 10 m/s cover 100 m: the fifth change comes near 85 m and a sixth would need
  // about 104 m, so exactly six entries are seen.
  EXPECT_EQ(visits(a, 10), (std::vector<int>{0, 1, 2, 3, 0, 1}));
  PatrolRoute& back = route(kSquare, true);
  PatrolMoveController& b = follower(back, {0, 0, -1});
  b.moveSpeed = 10;
  b.angularSpeed = 1000;
  b.patrolPointRadius = 1;
  const std::vector<int> seen = visits(b, 18);
  ASSERT_GE(seen.size(), 8u);
  // Eighteen seconds are more than these seven changes need, so further entries may follow and
  // only the first eight are compared. The end points 3 and 0 appear once per turn, not twice.
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 8), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
  // The second follower drives on the other route, so it must not show up in this list.
  EXPECT_EQ(loop.patrollers().size(), 1u);
  EXPECT_EQ(loop.patrollers()[0].get(), &a.gameObject()) << "a follower without a parent registers itself";
}

TEST_F(Patrol, TheFollowerMovesAlongItsNoseAndTurnsOntoThePoint) {
  PatrolRoute& r = route({{0, 0, 50}, {0, 0, 100}});
  // The point lies about 11 degrees to the left. Speeds stay at their defaults, so the limits
  // below allow for a gradual turn instead of an exact path.
  PatrolMoveController& m = follower(r, {10, 0, 0});  // nose along +z, the point ahead and left
  stepSeconds(1);
  const eng::Vec3 p = m.transform().position();
  EXPECT_GT(p.z, 9) << "about 10 m/s along its nose";
  EXPECT_LT(p.x, 10) << "and turning toward the point";
  EXPECT_LT(m.transform().forward().x, 0);
}

// Where a follower standing at `at` starts on the square (0,0) (20,0) (20,20) (0,20).
struct Start {
  eng::Vec3 at;
  bool pingPong;
  int expected;
  const char* why;
};
// The cases query the route directly, with no follower and no step, so they test the choice of
// point alone.
class StartPoint : public Patrol, public ::testing::WithParamInterface<Start> {};

TEST_P(StartPoint, ClosestPointUnlessItLiesBehindOnTheWayToTheNext) {
  PatrolRoute& r = route(kSquare, GetParam().pingPong);
  EXPECT_EQ(r.GetClosestPatrolPoint(GetParam().at), GetParam().expected) << GetParam().why;
}

// The angle is between the line from the position to its closest point and the line from that
// point to the next. From (40,0,10), point 1 lies along (-20,0,-10) and the next leg along +z,
// which gives about 116 degrees: under 120, so point 1 stands. From (3,0,0) the two are opposite,
// so the start moves on to point 1.
INSTANTIATE_TEST_SUITE_P(
    Routes, StartPoint,
    ::testing::Values(Start{{3, 0, 0}, false, 1, "just past point 0 toward 1: about 180 degrees"},
                      Start{{-3, 0, 0}, false, 0, "just before point 0: about 0 degrees"},
                      Start{{0, 0, 17}, false, 0, "just past 3 toward the wrap to 0"},
                      Start{{0, 0, 17}, true, 3, "the last point of a ping-pong route, though past it toward 0"},
                      Start{{40, 0, 10}, false, 1, "equally near 1 and 2: the earlier (116 degrees)"},
                      Start{{0, 0, -3}, false, 0, "beside the route: 90 degrees is not past"}));

TEST_F(Patrol, AnEmptyRouteAndAOnePointPingPongRouteHoldTheirFollowers) {
  PatrolRoute& empty = route({});
  // An empty route still answers 0, so that result alone does not prove that a point exists.
  EXPECT_EQ(empty.GetClosestPatrolPoint({5, 0, 5}), 0);
  PatrolMoveController& still = follower(empty, {5, 0, 5});
  PatrolRoute& one = route({{0, 0, 3}}, true);
  PatrolMoveController& holder = follower(one, {0, 0, 0});
  stepSeconds(3);
  EXPECT_EQ(still.transform().position(), eng::Vec3(5, 0, 5));
  EXPECT_EQ(holder.nextPoint(), 0) << "never -1";
  const eng::Vec3 held = holder.transform().position();
  EXPECT_LT(glm::distance(held, eng::Vec3(0, 0, 3)), 0.5f);
  stepSeconds(2);
  // Exact equality is intended: a follower circling or trembling about its point would fail here
  // even if it stayed within the half metre.
  EXPECT_EQ(holder.transform().position(), held) << "it holds at the point";
}

// InsertPatrolPointAt on a route of three points (0,0,0) (10,0,0) (10,0,10).
struct Insert {
  bool pingPong;
  int index;
  int slot;
  eng::Vec3 at;
};
class InsertPoint : public Patrol, public ::testing::WithParamInterface<Insert> {};

TEST_P(InsertPoint, PlacesTheNewPointBetweenItsNeighboursOrBeyondAnEnd) {
  const Insert c = GetParam();
  PatrolRoute& r = route({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, c.pingPong);
  eng::GameObject* p = r.InsertPatrolPointAt(c.index);
  ASSERT_TRUE(p);
  // The name carries the index that was asked for, not the slot the point ended up in: index 3 on
  // the loop lands in slot 0 yet is named "PatrolPoint3", and index 7 lands in slot 3.
  EXPECT_EQ(p->name, "PatrolPoint" + std::to_string(c.index));
  EXPECT_EQ(p->transform().parent(), &r.transform());
  ASSERT_EQ(r.patrolPoints.size(), 4u);
  EXPECT_EQ(r.GetIndexOfPatrolPoint(p->get<PatrolPoint>()), c.slot);
  EXPECT_TRUE(eng::approximately(p->get<PatrolPoint>()->position, c.at))
      << p->get<PatrolPoint>()->position.x << "," << p->get<PatrolPoint>()->position.z;
}

// Between two points the new one is their midpoint: (10,0,10) and (0,0,0) give (5,0,5). Beyond an
// open end the last leg is repeated: (10,0,10) plus (0,0,10) gives (10,0,20).
INSTANTIATE_TEST_SUITE_P(Routes, InsertPoint,
                         ::testing::Values(Insert{false, 3, 0, {5, 0, 5}},     // loop: between last and first, at 0
                                           Insert{false, 1, 1, {5, 0, 0}},     // between 0 and 1
                                           Insert{true, 3, 3, {10, 0, 20}},    // ping-pong: beyond the end
                                           Insert{true, 0, 0, {-10, 0, 0}},    // ping-pong: before the start
                                           Insert{true, 7, 3, {10, 0, 20}}));  // past the end appends

TEST_F(Patrol, PointToolsRefuseANegativeIndexAndStartAnEmptyRouteAtItsOrigin) {
  PatrolRoute& r = route({});
  r.transform().setPosition({4, 0, 4});
  eng::GameObject* first = r.InsertPatrolPointAt(0);
  ASSERT_TRUE(first);
  // With no neighbours to measure from, the first point takes the route object's own position.
  EXPECT_EQ(first->transform().position(), eng::Vec3(4, 0, 4));
  EXPECT_EQ(r.InsertPatrolPointAt(-1), nullptr);
  EXPECT_TRUE(logged("PatrolRoute 'Route': no point can be inserted at index -1"));
  EXPECT_EQ(r.patrolPoints.size(), 1u);
  r.RemovePatrolPointAt(0);
  EXPECT_TRUE(r.patrolPoints.empty());
  EXPECT_TRUE(first == nullptr || r.transform().childCount() == 0) << "its object is gone at once";
  r.RemovePatrolPointAt(0);  // nothing left: said, not read past the end
  EXPECT_TRUE(logged("PatrolRoute 'Route': no point at index 0 to remove"));
}

TEST_F(Patrol, AnEscortRidesOnThePlayerAndSpinsAndAMarkerHidesInPlay) {
  eng::GameObject& player = make("Player", {5, 0, 5});
  FollowTargetPatrol& ring = makeWith<FollowTargetPatrol>("Ring");
  ring.rotateSpeed = 7;
  eng::GameObject& marker = make("Marker");
  eng::MeshRenderer* model = marker.addComponent<eng::MeshRenderer>();
  marker.addComponent<Waypoint>();
  stepSeconds(1);
  player.transform().setPosition({8, 0, 5});
  step();
  EXPECT_EQ(ring.transform().position(), eng::Vec3(8, 0, 5));
  // One second plus the extra step is 61 frames, and 7 x 61 / 60 is about 7.1 degrees.
  EXPECT_NEAR(eng::signedAngle(ring.transform().eulerAngles().y), 7.1f, 0.2f) << "7 degrees a second";
  EXPECT_FALSE(model->enabled());
}

// A truck with 20 health, two explosion points and two guns, already driving when a test starts.
// It stands 1 m past point 0, so it heads for the far point along +z.
class Vehicle : public Patrol {
 protected:
  Vehicle() {
    boom = &make("Boom");
    // The template stays inactive; explosions are counted by the name of its clones, so the
    // template itself is never counted.
    boom->setActive(false);
    PatrolRoute& r = route({{0, 0, 0}, {0, 0, 100}});
    truck = &make("Truck", {0, 0, 1});
    // Kinematic, so gravity does not pull the truck down and the sinking measured later comes from
    // the death alone.
    truck->addComponent<eng::Rigidbody>()->setIsKinematic(true);
    truck->addComponent<eng::BoxCollider>()->setSize({3, 2, 6});
    truck->addComponent<eng::MinimapMarker>();
    mover = truck->addComponent<PatrolMoveController>();
    mover->patrolRoute = &r;
    hp = truck->addComponent<ManageHealth>();
    hp->health = 20;
    hp->explosionEffect = boom;
    for (float z : {-2.f, 2.f}) hp->explosionPos.emplace_back(&make("Blast", {0, 1, 1 + z}, truck).transform());
    gunA = make("GunA", {0, 2, 1}, truck).addComponent<ShootBullet>();
    gunB = make("GunB", {0, 2, 1}, truck).addComponent<ShootBullet>();
    step();
  }
  int booms() {
    int n = 0;
    for (eng::GameObject* g : world.liveObjects()) n += g->name == "Boom(Clone)" && !g->isDestroyed();
    return n;
  }
  /// A player's explosive round going off beside the truck.
  void blast(int damage) {
    // Placed relative to the truck because it keeps driving between blasts. The round is about 4.1
    // m from the truck's origin, well within the 8 m radius.
    eng::GameObject& shot = make("Rocket", truck->transform().position() + eng::Vec3(0, 1, -4));
    shot.tag = "bullet";
    Damage* d = shot.addComponent<Damage>();
    d->Explosive = true;
    d->ExplosionRadius = 8;
    // The qualifier is needed: inside class `Damage` the plain name means the class itself and
    // hides the inherited field.
    d->DamageBase::Damage = damage;
    step();
    d->Active();
    step();
  }
  void bulletTouch() {
    // Calls the contact handler directly, without a physics contact. The tag has a capital B here,
    // unlike the "bullet" worn by the rounds in the other helpers.
    eng::GameObject& b = make("Round", truck->transform().position());
    b.tag = "Bullet";
    eng::Collision c;
    c.gameObject = &b;
    hp->onCollisionEnter(c);
  }
  eng::GameObject *boom, *truck;
  PatrolMoveController* mover;
  ManageHealth* hp;
  ShootBullet *gunA, *gunB;
};

TEST_F(Vehicle, ThePlayersRoundsWearItDownAndItsDeathStopsItAndSinksItRolling) {
  blast(8);
  EXPECT_EQ(hp->health, 12) << "the player's round reaches it through the damage door";
  EXPECT_FALSE(hp->IsDead());
  // Only 12 health is left, so 30 overshoots; the vehicle must die just the same.
  blast(30);
  ASSERT_TRUE(hp->IsDead());
  EXPECT_EQ(booms(), 2) << "one explosion at each point";
  for (eng::GameObject* g : world.liveObjects())
    if (g->name == "Boom(Clone)") {
      EXPECT_EQ(g->transform().parent(), &truck->transform()) << "riding on the wreck";
    }
  // The removed components are looked for only after another step.
  step();
  EXPECT_EQ(truck->get<PatrolMoveController>(), nullptr);
  EXPECT_EQ(truck->get<eng::MinimapMarker>(), nullptr);
  EXPECT_EQ(int(truck->getAllInChildren<ShootBullet>(true).size()), 1) << "the first gun goes";
  const eng::Vec3 at = truck->transform().position();
  stepSeconds(2);
  EXPECT_NEAR(truck->transform().position().y, at.y - 3, 0.1f) << "1.5 m/s down";
  EXPECT_EQ(truck->transform().position().z, at.z) << "no longer patrolling";
  EXPECT_NEAR(eng::signedAngle(truck->transform().eulerAngles().z), 10, 0.5f) << "5 degrees a second about its nose";
  // A `Ref` can be tested after its object is destroyed, which the raw `truck` pointer cannot.
  const eng::Ref<eng::GameObject> hulk(truck);
  // After 6.5 s in all the wreck is about 9.75 m down; the next 0.3 s takes it to about 10.2 m,
  // past the limit.
  stepSeconds(4.5f);
  EXPECT_TRUE(hulk) << "still above -10 m";
  stepSeconds(0.3f);
  EXPECT_FALSE(hulk) << "removed below -10 m";
}

TEST_F(Vehicle, ADirectHitOfARoundReachesItsHealthToo) {
  eng::GameObject& shot = make("Round", {0, 1, -3});
  shot.tag = "bullet";
  Damage* d = shot.addComponent<Damage>();
  d->DamageBase::Damage = 5;
  step();
  // The contact is filled in by hand, so the outcome does not depend on the round actually flying
  // into the truck.
  eng::Collision c;
  c.gameObject = truck;
  c.collider = truck->get<eng::Collider>();
  c.rigidbody = truck->get<eng::Rigidbody>();
  d->onHit(c);
  EXPECT_EQ(hp->health, 15);
}

TEST_F(Vehicle, ABoatsHullNamedPatrolBoatHandsTheBlastToTheBoat) {
  // The hull collider sits on a child named "PatrolBoat"; the boat's health is on its parent.
  truck->get<eng::BoxCollider>()->setEnabled(false);
  make("PatrolBoat", {0, 0, 1}, truck).addComponent<eng::BoxCollider>()->setSize({3, 2, 6});
  step();
  blast(8);
  // The full 8 arrives, and only once, though it was the child's collider that was hit.
  EXPECT_EQ(hp->health, 12);
}

TEST_F(Vehicle, BulletsOnTheHulkRepeatTheExplosionsButTakeNoSecondGun) {
  // Damage equal to the health left, 20 of 20, is enough to kill.
  blast(20);
  ASSERT_TRUE(hp->IsDead());
  step();
  bulletTouch();
  bulletTouch();
  // Two explosions from the death and two more for each of the two bullets.
  EXPECT_EQ(booms(), 6);
  step();
  EXPECT_EQ(int(truck->getAllInChildren<ShootBullet>(true).size()), 1);
}

TEST_F(Vehicle, ABulletOnALiveVehicleDoesNothingAndAZeroHealthVehicleDiesOfOne) {
  bulletTouch();
  EXPECT_FALSE(hp->IsDead()) << "health above 0";
  // Set directly, with no step before the contact, so the contact itself has to carry out the
  // death and its explosions.
  hp->health = 0;
  bulletTouch();
  EXPECT_TRUE(hp->IsDead());
  EXPECT_EQ(booms(), 2);
}

}  // namespace
}  // namespace game
