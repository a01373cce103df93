// The physics module's Bullet world does two passes of the step its own cheaper way; the
// poses and velocities it produces must stay bit for bit those of Bullet's own world, or
// recorded replays drift.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/physics_internal.h"

namespace eng {
namespace {

struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape ground{btVector3(20, 0.5f, 20)};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball{0.5f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  // Boxes and balls with different dampings dropped in a heap on a slab; `swept` gives
  // every other body a swept-contact threshold.
  Scene(bool ours, bool swept) {
    if (ours)
      world = std::make_unique<detail::StepWorld>(&dispatcher, &broadphase, &solver, &config);
    else
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.8f, 0));
    add(ground, 0, btVector3(0, -0.5f, 0), 0, 0);
    for (int i = 0; i < 24; ++i) {
      btVector3 p(float(i % 4) * 0.7f - 1, 1 + float(i) * 0.8f, float(i % 3) * 0.6f - 0.6f);
      btCollisionShape& shape = i % 2 ? static_cast<btCollisionShape&>(box) : ball;
      btRigidBody& b = add(shape, 1, p, 0.1f * float(i % 3), 0.05f * float(i % 4));
      b.setAngularVelocity(btVector3(0.3f * float(i % 5), 1, -0.2f * float(i % 2)));
      if (swept && i % 2) {
        b.setCcdMotionThreshold(0.01f);
        b.setCcdSweptSphereRadius(0.2f);
      }
    }
  }
  ~Scene() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
  }

  btRigidBody& add(btCollisionShape& shape, float mass, btVector3 p, float linear, float angular) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(p);
    info.m_linearDamping = linear;
    info.m_angularDamping = angular;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world->addRigidBody(bodies.back().get());
    return *bodies.back();
  }
};

TEST(StepWorld, StepsBitForBitLikeBulletsOwnWorld) {
  for (bool swept : {false, true}) {
    SCOPED_TRACE(swept ? "with swept contacts" : "without swept contacts");
    Scene bullet(false, swept), ours(true, swept);
    for (int step = 0; step < 200; ++step) {
      bullet.world->stepSimulation(0.02f, 0);
      ours.world->stepSimulation(0.02f, 0);
    }
    bool moved = false;
    for (size_t i = 0; i < bullet.bodies.size(); ++i) {
      const btRigidBody& a = *bullet.bodies[i];
      const btRigidBody& b = *ours.bodies[i];
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a.getWorldTransform().getOrigin()[k], b.getWorldTransform().getOrigin()[k]) << "body " << i;
        EXPECT_EQ(a.getLinearVelocity()[k], b.getLinearVelocity()[k]) << "body " << i;
        EXPECT_EQ(a.getAngularVelocity()[k], b.getAngularVelocity()[k]) << "body " << i;
        for (int j = 0; j < 3; ++j)
          EXPECT_EQ(a.getWorldTransform().getBasis()[k][j], b.getWorldTransform().getBasis()[k][j]) << "body " << i;
      }
      moved |= a.getWorldTransform().getOrigin().y() < 0.8f;
    }
    EXPECT_TRUE(moved) << "the heap should have fallen onto the slab";
  }
}

}  // namespace
}  // namespace eng
