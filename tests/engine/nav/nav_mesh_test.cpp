#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/world_fixture.h"

namespace eng {
namespace {

// A 30 x 30 floor with a 10 m wall across the straight line from (-6, 0, 0) to (6, 0, 0).
class Nav : public test::World {
 protected:
  Nav() {
    block("Floor", {0, -0.5f, 0}, {30, 1, 30});
    block("Wall", {0, 1, 0}, {1, 2, 10});
  }
  void block(const char* name, Vec3 at, Vec3 size) { make(name, at).addComponent<BoxCollider>()->setSize(size); }
  NavMeshAgent& walker(Vec3 at) {
    GameObject& g = make("Walker", at);
    g.layer = 5;
    g.addComponent<SphereCollider>();
    g.addComponent<Rigidbody>()->setIsKinematic(true);
    return *g.addComponent<NavMeshAgent>();
  }
  void bake() { ASSERT_TRUE(NavMesh::build(world, Physics::AllLayers, 0.5f, 2.f).ok()); }
};

TEST_F(Nav, AgentWalksRoundTheWallToItsDestination) {
  bake();
  EXPECT_GT(NavMesh::of(world).polygonCount(), 0);
  NavMeshAgent& a = walker({-6, 0, 0});
  ASSERT_TRUE(a.isOnNavMesh());
  ASSERT_TRUE(a.setDestination({6, 0, 0}));
  step(2);
  float start = a.remainingDistance();
  EXPECT_GT(start, 12.5f);  // round the wall, longer than the straight 12 m
  float closest = 100;
  for (int i = 0; i < 600; ++i) {
    step();
    Vec3 p = a.transform().position();
    if (std::abs(p.x) < 1) closest = std::min(closest, std::abs(p.z));
  }
  EXPECT_GT(closest, 5.f);  // it went past the wall's end, not through it
  Vec3 end = a.transform().position();
  EXPECT_LT(glm::length(end - Vec3(6, end.y, 0)), 0.3f);
  EXPECT_NEAR(end.y, 0.f, 0.2f);
  EXPECT_LT(a.remainingDistance(), 0.3f);
  // Its kinematic body went with it.
  RaycastHit hit;
  ASSERT_TRUE(Physics::of(world).raycast(end + Vec3(0, 5, 0), {0, -1, 0}, hit, 10, 1u << 5));
  EXPECT_EQ(hit.transform, &a.transform());
}

TEST_F(Nav, StoppedAgentHoldsStillAndGoesOnWhenResumed) {
  bake();
  NavMeshAgent& a = walker({-6, 0, 0});
  a.speed = 6;
  a.setDestination({6, 0, 0});
  step(60);
  float left = a.remainingDistance();
  a.stop();
  EXPECT_TRUE(a.isStopped());
  step(2);
  Vec3 held = a.transform().position();
  step(60);
  EXPECT_LT(glm::length(a.transform().position() - held), 1e-3f);
  EXPECT_LT(glm::length(a.velocity()), 1e-3f);
  a.resume();
  step(400);
  EXPECT_LT(a.remainingDistance(), 0.3f);
  EXPECT_LT(a.remainingDistance(), left);
}

TEST_F(Nav, CodeMovesAndPathsAndBadRequests) {
  bake();
  NavMeshAgent& a = walker({-6, 0, 0});
  a.transform().setPosition({-6, 0, 8});  // teleported by code: the agent follows
  step();
  EXPECT_NEAR(a.transform().position().z, 8.f, 0.2f);
  EXPECT_FALSE(a.setDestination({200, 0, 200}));
  auto path = NavMesh::of(world).findPath({-6, 0, 0}, {6, 0, 0});
  ASSERT_GE(path.size(), 3u);  // start, a corner at the wall's end, finish
  EXPECT_GT(std::abs(path[1].z), 5.f);
  Vec3 onMesh;
  EXPECT_TRUE(NavMesh::of(world).samplePosition({3, 0.5f, 3}, onMesh));
  EXPECT_NEAR(onMesh.y, 0.f, 0.2f);
  walker({100, 0, 100});
  EXPECT_TRUE(logged("NavMeshAgent on 'Walker': not close enough to the navigation mesh"));
}

TEST_F(Nav, BuildReportsWhatIsMissing) {
  Status s = NavMesh::build(world, 1u << 12, 0.5f, 2.f);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "NavMesh.build: no static colliders on the chosen layers to build from");
  EXPECT_FALSE(NavMesh::build(world, Physics::AllLayers, 0, 2.f).ok());
  // Agents made before the build join the mesh when it appears.
  NavMeshAgent& a = walker({-6, 0, 0});
  EXPECT_FALSE(a.isOnNavMesh());
  bake();
  EXPECT_TRUE(a.isOnNavMesh());
}

// One object placed 130 km off (a fuzzing find: a typo in a position) makes the level 30 m wide
// and 130 km long; the narrow side must still get a cell of the grid (it rounded to none, and
// the rasterizer read and wrote past its rows).
TEST_F(Nav, ALevelFarLongerThanWideStillBuilds) {
  block("FarOff", {0, 0, -130000}, {1, 1, 1});
  Status s = NavMesh::build(world, Physics::AllLayers, 0.5f, 2.f);
  if (!s.ok()) {
    EXPECT_EQ(s.error().rfind("NavMesh.build: ", 0), 0u) << s.error();
  }
}

// A chaser that stops short of its quarry (a stopping distance) and sends the quarry's point
// every frame holds where it stopped: it neither creeps on into the quarry nor stays put when
// the quarry walks off.
TEST_F(Nav, ChaserHoldsAtItsStoppingDistance) {
  bake();
  NavMeshAgent& a = walker({-6, 0, 8});
  a.stoppingDistance = 3;
  Vec3 quarry{6, 0, 8};
  auto gap = [&] {
    const Vec3 p = a.transform().position();
    return glm::length(Vec3(p.x, 0, p.z) - Vec3(quarry.x, 0, quarry.z));
  };
  for (int i = 0; i < 240; ++i) {
    a.setDestination(quarry);
    step();
  }
  const float stopped = gap();
  EXPECT_LT(stopped, 3.05f);
  EXPECT_GT(stopped, 2.f);
  for (int i = 0; i < 600; ++i) {
    a.setDestination(quarry);
    step();
  }
  EXPECT_NEAR(gap(), stopped, 0.02f);  // ten seconds later, still where it stopped
  quarry = {6, 0, -8};                 // the quarry goes round the wall: after it
  for (int i = 0; i < 600; ++i) {
    a.setDestination(quarry);
    step();
  }
  EXPECT_LT(gap(), 3.05f);
}

// A chaser sends its destination every frame: while its quarry moves, each new point must
// turn it; once the quarry stands still, the same point sent again must leave the crowd to
// finish the path it has (here a long one, through a winding maze).
TEST_F(Nav, ChaserFollowsItsQuarryThroughAMaze) {
  world.find("Wall")->setActive(false);
  // Walls across the floor, each open at one end, the ends alternating: a winding road.
  for (int i = 0; i < 9; ++i) {
    const float z = -12.f + 3.f * float(i), x = (i % 2 == 0) ? 1.5f : -1.5f;
    block("Maze", {x, 1, z}, {27, 2, 0.5f});
  }
  bake();
  NavMeshAgent& a = walker({0, 0, -14});
  a.speed = 8;
  a.acceleration = 40;
  // The quarry runs along the first lane, then along the far side, and stops there.
  auto quarry = [](int frame) {
    if (frame < 60) return Vec3{-12.f + 0.2f * float(frame), 0, -13.5f};
    return Vec3{std::min(-10.f + 0.2f * float(frame - 60), 10.f), 0, 14};
  };
  float nearFirst = 100, closest = 100;
  int frame = 0;
  for (; frame < 60 * 50 && closest > 0.5f; ++frame) {
    const Vec3 goal = quarry(frame);
    ASSERT_TRUE(a.setDestination(goal));
    step();
    const Vec3 p = a.transform().position();
    if (frame < 60) nearFirst = std::min(nearFirst, glm::length(Vec3(p.x, 0, p.z) - goal));
    if (frame > 160) closest = std::min(closest, glm::length(Vec3(p.x, 0, p.z) - goal));
  }
  EXPECT_LT(nearFirst, 4.f);  // it ran after the quarry along the first lane
  EXPECT_LT(closest, 0.5f);   // and reached it at the end of the maze
  EXPECT_GT(frame, 60 * 20);  // by the winding road (some 200 m), not through the walls
}

// Nearest-point answers are kept between lookups: a mesh built again answers from its new
// surface, for the same question asked before.
TEST_F(Nav, RebuiltMeshAnswersFromItsNewSurface) {
  block("Deck", {10, 1, 10}, {6, 2, 6});
  bake();
  Vec3 onMesh;
  ASSERT_TRUE(NavMesh::of(world).samplePosition({10, 3, 10}, onMesh, 4));
  EXPECT_NEAR(onMesh.y, 2.f, 0.2f);  // on the deck
  world.find("Deck")->setActive(false);
  bake();
  ASSERT_TRUE(NavMesh::of(world).samplePosition({10, 3, 10}, onMesh, 4));
  EXPECT_NEAR(onMesh.y, 0.f, 0.2f);  // the floor where the deck stood
  NavMesh::of(world).clear();
  EXPECT_FALSE(NavMesh::of(world).samplePosition({10, 3, 10}, onMesh, 4));
}

}  // namespace
}  // namespace eng
