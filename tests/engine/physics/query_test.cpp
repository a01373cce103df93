#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/terrain_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

using Query = test::PhysicsWorld;

TEST_F(Query, RayReportsTheNearestHitWithAllItsFields) {
  auto& farWall = box("Far", {0, 0, 10}, {4, 4, 1});
  auto& nearWall = box("Near", {0, 0, 5}, {4, 4, 1}, true);
  nearWall.attachedRigidbody()->setIsKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.collider, &nearWall);
  EXPECT_EQ(hit.rigidbody, nearWall.attachedRigidbody());
  EXPECT_EQ(hit.transform, &nearWall.transform());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_TRUE(glm::length(hit.point - Vec3(0, 0, 4.5f)) < 1e-3f);
  EXPECT_TRUE(glm::length(hit.normal - Vec3(0, 0, -1)) < 1e-3f);
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));  // too short
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1u << 7) & Physics::AllLayers));
  nearWall.gameObject().layer = 7;
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1u << 7)));
  EXPECT_EQ(hit.collider, &farWall);
  EXPECT_EQ(hit.rigidbody, nullptr);
  auto all = physics().raycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, &nearWall);
  EXPECT_EQ(all[1].collider, &farWall);
}

// A body of two parts, as an aircraft is (fuselage and wings): a ray cast from inside it meets
// only the parts it did not start in, and what lies beyond.
TEST_F(Query, RayFromInsideAManyPartBodySeesOnlyWhatItDidNotStartIn) {
  struct Case {
    const char* what;
    Vec3 partCenter, partSize;  // the second part, in the body
    Vec3 origin;
    const char* hit;
    float distance;
  };
  const Case cases[] = {
      {"inside both parts: the wall beyond", {0, 0, 0}, {3, 0.2f, 1}, {0, 0, 0}, "Wall", 9.5f},
      {"inside one part: the other one ahead", {0, 0, 3}, {1, 1, 1}, {0, 0, 0}, "Part", 2.5f},
      {"outside the body: its nearest part", {0, 0, 3}, {1, 1, 1}, {0, 0, -10}, "Body", 8.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.clear();
    box("Wall", {0, 0, 10}, {4, 4, 1});
    BoxCollider& hull = box("Body", {0, 0, 0}, {1, 1, 4}, true);
    hull.attachedRigidbody()->setIsKinematic(true);
    GameObject& part = make("Part", {0, 0, 0}, &hull.gameObject());
    part.transform().setLocalPosition(c.partCenter);
    part.addComponent<BoxCollider>()->setSize(c.partSize);
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(c.origin, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject().name, c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_EQ(physics().bodies().size(), 1u) << "one body of two parts";
  }
}

TEST_F(Query, RayHitsMatchPointSamplingOverAFieldOfShapes) {
  // Spheres, rotated boxes and capsules, alone and as the off-centre part of a body (a walker);
  // the truth is where points along the ray first fall inside.
  Random rnd(5);
  std::vector<Collider*> shapes;
  for (int i = 0; i < 40; ++i) {
    Vec3 p(rnd.range(-10.f, 10.f), rnd.range(-10.f, 10.f), rnd.range(-10.f, 10.f));
    const Quat turn = euler(rnd.range(0.f, 360.f), rnd.range(0.f, 360.f), rnd.range(0.f, 360.f));
    if (i % 4 == 1) {
      auto& b = box("Box", p, {rnd.range(0.5f, 3.f), rnd.range(0.5f, 3.f), rnd.range(0.5f, 3.f)});
      b.transform().setRotation(turn);
      shapes.push_back(&b);
    } else if (i % 4 >= 2) {
      GameObject& g = make("Capsule", p);
      g.transform().setRotation(turn);
      auto* c = g.addComponent<CapsuleCollider>();
      c->setRadius(rnd.range(0.3f, 1.f));
      c->setHeight(rnd.range(0.5f, 4.f));
      c->setDirection(i % 3);
      if (i % 4 == 3) {
        c->setCenter({0, rnd.range(0.5f, 1.5f), 0});
        g.addComponent<Rigidbody>()->setIsKinematic(true);
      }
      shapes.push_back(c);
    } else {
      shapes.push_back(&sphere("Ball", p, rnd.range(0.3f, 2.f), false));
    }
  }
  auto firstInside = [](Collider* c, Vec3 o, Vec3 d, float upTo, float stepLen) {
    for (float t = 0; t < upTo; t += stepLen)
      if (c->containsPoint(o + d * t)) return t;
    return -1.f;
  };
  int hits = 0;
  for (int i = 0; i < 80; ++i) {
    Vec3 o = Vec3(rnd.range(-15.f, 15.f), rnd.range(-15.f, 15.f), rnd.range(-15.f, 15.f));
    Vec3 aim = shapes[size_t(rnd.range(0, int(shapes.size())))]->transform().position() + rnd.insideUnitSphere();
    Vec3 d = glm::normalize(aim - o);
    RaycastHit hit;
    bool got = physics().raycast(o, d, hit, 40);
    float reach = got ? hit.distance : 40.f;
    for (Collider* c : shapes) {
      if (c->containsPoint(o)) continue;  // never reported from inside
      float t = firstInside(c, o, d, reach - 0.01f, 0.01f);
      EXPECT_LT(t, 0.f) << i << ": a nearer shape was skipped";
    }
    if (!got) continue;
    ++hits;
    float t = firstInside(hit.collider, o, d, hit.distance + 0.01f, 0.001f);
    EXPECT_NEAR(t, hit.distance, 2e-3f) << i;
    EXPECT_LT(glm::length(hit.point - (o + d * hit.distance)), 1e-3f) << i;
    EXPECT_LT(glm::dot(hit.normal, d), 0.f) << i;
  }
  EXPECT_GT(hits, 40);
}

TEST_F(Query, RayPastABranchIsTheFirstOfAllHitsOutsideIt) {
  // A shooter of several parts (one a body of two colliders) in a field of shapes: the
  // nearest hit past its own parts is exactly the first of raycastAll's hits outside it.
  Random rnd(11);
  std::vector<Vec3> targets;
  for (int i = 0; i < 40; ++i) {
    Vec3 p(rnd.range(-12.f, 12.f), rnd.range(-12.f, 12.f), rnd.range(-12.f, 12.f));
    targets.push_back(p);
    if (i % 2)
      box("Box", p, {rnd.range(0.5f, 3.f), rnd.range(0.5f, 3.f), rnd.range(0.5f, 3.f)})
          .transform()
          .setRotation(euler(rnd.range(0.f, 360.f), rnd.range(0.f, 360.f), 0));
    else
      sphere("Ball", p, rnd.range(0.3f, 2.f), i % 4 == 0);
  }
  GameObject& shooter = make("Shooter", {0, 0, 0});
  shooter.addComponent<SphereCollider>()->setRadius(1.5f);
  BoxCollider& hull = box("Hull", {0, 0, 2}, {1, 1, 3}, true);
  hull.attachedRigidbody()->setIsKinematic(true);
  hull.transform().setParent(&shooter.transform(), true);
  GameObject& wing = make("Wing", {0, 0, 2}, &hull.gameObject());
  wing.addComponent<BoxCollider>()->setSize({6, 0.2f, 1});
  const Transform& own = shooter.transform();
  // A plank across the ray whose bounds begin long before its face, and a ball inside those
  // bounds just before the face: the ball is found although the plank is met first.
  BoxCollider& plank = box("Plank", {40, 0, 10}, {14, 0.5f, 0.2f});
  plank.transform().setRotation(euler(0, 45, 0));
  sphere("Ball", {40, 0, 9.2f}, 0.3f, false);
  GameObject& gun = make("Gun", {40, 0, 0});
  RaycastHit near;
  ASSERT_TRUE(physics().raycastPast({40, 0, 0}, {0, 0, 1}, near, 60, gun.transform()));
  EXPECT_EQ(near.collider->gameObject().name, "Ball");
  int past = 0, blocked = 0;
  for (int i = 0; i < 150; ++i) {
    // From around the shooter at the shapes, so its own parts are often the nearest hit.
    Vec3 o = rnd.insideUnitSphere() * 5.f;
    Vec3 d = glm::normalize(targets[size_t(rnd.range(0, int(targets.size())))] - o);
    std::vector<RaycastHit> all = physics().raycastAll(o, d, 60);
    const RaycastHit* want = nullptr;
    for (const RaycastHit& h : all) {
      const Transform& t = h.collider->transform();
      if (&t == &own || t.isChildOf(own)) {
        ++blocked;
        continue;
      }
      want = &h;
      break;
    }
    RaycastHit got;
    ASSERT_EQ(physics().raycastPast(o, d, got, 60, own), want != nullptr) << i;
    if (!want) continue;
    ++past;
    EXPECT_EQ(got.collider, want->collider) << i;
    EXPECT_EQ(got.distance, want->distance) << i;
    EXPECT_EQ(got.point, want->point) << i;
    EXPECT_EQ(got.normal, want->normal) << i;
  }
  EXPECT_GT(past, 100);
  EXPECT_GT(blocked, 15);
}

TEST_F(Query, TriggersOnlyWhenAskedAndNeverFromInside) {
  auto& zone = box("Zone", {0, 0, 5}, {4, 4, 1});
  zone.setIsTrigger(true);
  auto& wall = box("Wall", {0, 0, 10}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &wall);
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider, &zone);
  // From inside the wall the ray does not see it; from inside a sphere neither.
  EXPECT_FALSE(physics().raycast({0, 0, 10}, {0, 0, 1}, hit));
  auto& ball = sphere("Ball", {0, 0, -5}, 1, false);
  EXPECT_FALSE(physics().raycast({0, 0, -5}, {0, 0, -1}, hit));
  ASSERT_TRUE(physics().raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &wall);
  EXPECT_TRUE(physics().linecast({0, 0, -10}, {0, 0, 0}, hit));
  EXPECT_EQ(hit.collider, &ball);
  EXPECT_FALSE(physics().linecast({0, 0, 1}, {0, 0, 4}));
  // The "ignore raycast" layer is skipped by default masks.
  wall.gameObject().layer = Physics::IgnoreRaycastLayer;
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Query, SphereAndCapsuleCastsSweepTheirShape) {
  auto& wall = box("Wall", {0, 0, 10}, {4, 4, 1});
  RaycastHit hit;
  // A ray at x = 2.3 passes beside the wall; a sphere of radius 0.5 there clips it.
  EXPECT_FALSE(physics().raycast({2.3f, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(physics().sphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.collider, &wall);
  EXPECT_NEAR(hit.distance, 9.5f - std::sqrt(0.25f - 0.09f), 0.05f);
  EXPECT_FALSE(physics().sphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 5));
  // A capsule from y = 1.7 to y = 3.5 only reaches the wall (top at 2) with its lower end.
  ASSERT_TRUE(physics().capsuleCast({0, 2.4f, 0}, {0, 3.5f, 0}, 0.5f, {0, 0, 1}, hit, 20));
  EXPECT_NEAR(hit.distance, 9.5f - std::sqrt(0.25f - 0.16f), 0.05f);
  EXPECT_FALSE(physics().capsuleCast({0, 2.6f, 0}, {0, 3.5f, 0}, 0.5f, {0, 0, 1}, hit, 20));
  // Starting inside the wall, the sweep does not report it.
  EXPECT_FALSE(physics().sphereCast({0, 0, 10}, 0.3f, {0, 0, 1}, hit, 20));
}

TEST_F(Query, OverlapSphereFindsTouchingColliders) {
  auto& a = box("A", {0, 0, 0}, {1, 1, 1});
  auto& b = sphere("B", {2, 0, 0}, 0.5f);
  box("Far", {10, 0, 0}, {1, 1, 1});
  auto& t = box("T", {0, 2, 0}, {1, 1, 1});
  t.setIsTrigger(true);
  auto hits = physics().overlapSphere({1, 0, 0}, 1.1f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_TRUE((hits[0] == &a && hits[1] == &b) || (hits[0] == &b && hits[1] == &a));
  EXPECT_EQ(physics().overlapSphere({0, 2, 0}, 0.2f).size(), 0u);
  EXPECT_EQ(physics().overlapSphere({0, 2, 0}, 0.2f, Physics::AllLayers, QueryTriggers::Collide).size(), 1u);
  b.gameObject().layer = 4;
  EXPECT_EQ(physics().overlapSphere({1, 0, 0}, 1.1f, 1u << 4).size(), 1u);
}

TEST_F(Query, TerrainAndMeshAnswerRaysAndCarryBodies) {
  GameObject& t = make("Terrain", {-10, 0, -10});
  auto* terrain = t.addComponent<TerrainCollider>();
  terrain->countX = 3;
  terrain->countZ = 3;
  terrain->size = {20, 4, 20};
  terrain->heights = {0, 0, 0, 0, 1, 0, 0, 0, 0.5f};  // a 4 m hump in the middle
  terrain->terrainChanged();
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 4.f, 1e-3f);
  EXPECT_EQ(hit.collider, terrain);
  EXPECT_NEAR(terrain->sampleHeight({0, 0, 0}), 4.f, 1e-4f);
  // Past the cell's diagonal the far corner (2 m) and the two side corners (0) count.
  EXPECT_NEAR(terrain->sampleHeight({7.5f, 0, 7.5f}), 1.f, 1e-4f);
  ASSERT_TRUE(physics().raycast({7.5f, 10, 7.5f}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
  auto& ball = sphere("Ball", {-7, 5, -7}, 0.5f);
  step(150);
  EXPECT_NEAR(ball.transform().position().y, terrain->sampleHeight(ball.transform().position()) + 0.5f, 0.3f);

  GameObject& ramp = make("Ramp", {30, 0, 0});
  auto* mesh = ramp.addComponent<MeshCollider>();
  mesh->vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 2, 2}, {-2, 2, 2}};
  mesh->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 7};  // the last triangle is broken
  mesh->meshChanged();
  ASSERT_TRUE(physics().raycast({30, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_TRUE(logged("MeshCollider on 'Ramp': 1 triangles name vertices that do not exist (4 vertices); skipped"));
}

TEST_F(Query, BoundsFollowTheObjectAndTopOfWaterIsItsSurface) {
  auto& water = box("WaterTrigger", {5, -2, 0}, {10, 4, 10});
  water.setIsTrigger(true);
  water.setCenter({0, 0.5f, 0});
  EXPECT_FLOAT_EQ(water.bounds().max().y, 0.5f);
  water.transform().setLocalScale({1, 2, 1});
  EXPECT_FLOAT_EQ(water.bounds().max().y, 3.f);
  auto& ball = sphere("Ball", {0, 0, 0}, 0.5f, false);
  ball.transform().setLocalScale({1, 3, 1});
  EXPECT_FLOAT_EQ(ball.bounds().size.x, 3.f);
  ball.setEnabled(false);
  EXPECT_EQ(ball.bounds().size, Vec3(0));
  auto& cap = make("Cap", {0, 0, 0}).addComponent<CapsuleCollider>()[0];
  cap.setDirection(0);
  EXPECT_EQ(cap.bounds().size, Vec3(2, 1, 1));
}

}  // namespace
}  // namespace eng
