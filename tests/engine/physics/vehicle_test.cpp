#include <gtest/gtest.h>

#include "engine/physics/terrain_collider.h"
#include "engine/physics/vehicle_controller.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

class Vehicle : public test::PhysicsWorld {
 protected:
  VehicleController& car(Vec3 at) {
    GameObject& g = make("Excavator", at);
    auto* body = g.addComponent<BoxCollider>();
    body->setSize({2, 1, 4});
    body->setCenter({0, 0.5f, 0});
    auto* rb = g.addComponent<Rigidbody>();
    rb->setMass(800);
    return *g.addComponent<VehicleController>();
  }
};

TEST_F(Vehicle, DrivesBrakesAndSteersOnAPlane) {
  ground().transform().setLocalScale({4, 1, 4});
  VehicleController& v = car({0, 1.2f, 0});
  step(60);  // settle on the suspension
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(v.wheelGrounded(i)) << i;
  float z0 = v.transform().position().z;
  v.setThrottle(1);
  step(150);
  EXPECT_GT(v.transform().position().z - z0, 5.f);
  EXPECT_GT(v.forwardSpeed(), 2.f);
  EXPECT_LT(std::abs(v.transform().position().x), 0.5f);

  v.setThrottle(0);
  v.setBrake(1);
  step(150);
  EXPECT_LT(std::abs(v.forwardSpeed()), 0.2f);

  v.setBrake(0);
  v.setThrottle(1);
  v.setSteer(1);
  step(150);
  EXPECT_GT(v.transform().position().x, 2.f);  // turned right (toward +x)
  EXPECT_GT(v.steeringAngle(), 25.f);
}

TEST_F(Vehicle, KeysDriveItAndReverseWorks) {
  ground().transform().setLocalScale({4, 1, 4});
  VehicleController& v = car({0, 1.2f, 0});
  step(60);
  float z0 = v.transform().position().z;
  pressKey(Key::DownArrow);
  step(120);
  releaseKey(Key::DownArrow);
  EXPECT_LT(v.transform().position().z - z0, -2.f);
  EXPECT_LT(v.forwardSpeed(), -1.f);
}

TEST_F(Vehicle, ClimbsAGentleTerrainSlope) {
  GameObject& t = make("Terrain", {-50, 0, -50});
  auto* terrain = t.addComponent<TerrainCollider>();
  terrain->countX = terrain->countZ = 11;
  terrain->size = {100, 10, 100};
  for (int z = 0; z < 11; ++z)
    for (int x = 0; x < 11; ++x) terrain->heights.push_back(float(z) * 0.02f);  // 2 m per 10 m
  terrain->terrainChanged();
  VehicleController& v = car({0, terrain->sampleHeight({0, 0, 0}) + 1.2f, 0});
  step(60);
  float y0 = v.transform().position().y;
  v.setThrottle(1);
  step(200);
  EXPECT_GT(v.transform().position().z, 5.f);
  EXPECT_GT(v.transform().position().y, y0 + 0.5f);
  Vec3 p = v.transform().position();
  EXPECT_LT(p.y - terrain->sampleHeight(p), 1.5f);  // still on its wheels, not flying
}

// The wheels stand on a slab's top face as on a flat terrain at the same height, and pass
// through triggers and layers outside the ground mask.
TEST_F(Vehicle, WheelsRestOnTheSurfaceTheyStandOn) {
  // Three cars far apart: on a flat terrain, on a slab, and on a slab under a trigger zone and
  // a crate on a layer the wheels do not stand on (both below the chassis, in the wheels'
  // reach).
  GameObject& t = make("Terrain", {-250, 0, -50});
  auto* terrain = t.addComponent<TerrainCollider>();
  terrain->countX = terrain->countZ = 3;
  terrain->size = {100, 10, 100};
  terrain->heights.assign(9, 0.f);
  terrain->terrainChanged();
  box("Slab", {0, -0.5f, 0}, {100, 1, 100});
  box("Slab", {200, -0.5f, 0}, {100, 1, 100});
  box("Zone", {200, 0.15f, 0}, {6, 0.3f, 6}).setIsTrigger(true);
  box("Crate", {200, 0.15f, 0}, {6, 0.3f, 6}).gameObject().layer = 9;
  VehicleController* cars[] = {&car({-200, 1.2f, 0}), &car({0, 1.2f, 0}), &car({200, 1.2f, 0})};
  for (VehicleController* v : cars) v->groundLayers = ~(1 << 9);
  step(150);
  for (VehicleController* v : cars)
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(v->wheelGrounded(i)) << v->transform().position().x << " " << i;
  const float onTerrain = cars[0]->transform().position().y;
  EXPECT_NEAR(cars[1]->transform().position().y, onTerrain, 1e-3f);
  EXPECT_NEAR(cars[2]->transform().position().y, onTerrain, 1e-3f);
}

}  // namespace
}  // namespace eng
