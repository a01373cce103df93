// The physics module's Bullet world does two passes of the step its own cheaper way; the
// poses and velocities it produces must stay bit for bit those of Bullet's own world, or
// recorded replays drift.
#include <gtest/gtest.h>

#include <cmath>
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
  btBoxShape paddle{btVector3(0.2f, 0.4f, 1.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> paddles;
  btRigidBody* door = nullptr;

  // Boxes and balls with different dampings dropped in a heap on a slab; `swept` gives
  // every other body a swept-contact threshold.
  Scene(bool ours, bool swept) {
    if (ours)
      world = std::make_unique<detail::StepWorld>(&dispatcher, &broadphase, &solver, &config);
    else
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.8f, 0));
    // As the game's world: what is not active keeps its box, and settles among the still.
    world->setForceUpdateAllAabbs(false);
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
  // Two paddles moved by hand every step, as the game moves kinematic bodies by their
  // Transform, sweeping through the heap and back.
  void addPaddles() {
    for (int i = 0; i < 2; ++i) {
      paddles.push_back(&add(paddle, 0, btVector3(-4, 0.5f + float(i), 0), 0, 0, true));
    }
  }
  // A still slab (mass 0, not kinematic) that rests aside long enough to settle among the
  // still objects, then is put into the heap by code and pushed on, woken each step.
  btRigidBody& addDoor() {
    door = &add(paddle, 0, btVector3(0.5f, 0.4f, -6), 0, 0);
    door->setActivationState(ISLAND_SLEEPING);
    return *door;
  }
  void moveDoor(int step) {
    if (step < 60) return;
    btTransform t = door->getWorldTransform();
    t.setOrigin(btVector3(0.5f, 0.4f, -0.5f + 0.02f * float(step - 60)));  // at once among the heap
    door->setWorldTransform(t);
    door->setActivationState(ACTIVE_TAG);
  }
  void movePaddles(int step) {
    for (size_t i = 0; i < paddles.size(); ++i) {
      btTransform t = paddles[i]->getWorldTransform();
      const int there = step % 240 < 120 ? step % 240 : 240 - step % 240;  // over and back
      t.setOrigin(btVector3(-4 + 0.06f * float(there), 0.5f + float(i), 0.3f * float(i)));
      paddles[i]->setWorldTransform(t);
    }
  }
  ~Scene() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
  }

  btRigidBody& add(btCollisionShape& shape, float mass, btVector3 p, float linear, float angular,
                   bool kinematic = false) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(p);
    info.m_linearDamping = linear;
    info.m_angularDamping = angular;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    if (kinematic) {
      bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      bodies.back()->setActivationState(DISABLE_DEACTIVATION);
    }
    world->addRigidBody(bodies.back().get());
    return *bodies.back();
  }
};

TEST(StepWorld, StepsBitForBitLikeBulletsOwnWorld) {
  for (bool swept : {false, true}) {
    SCOPED_TRACE(swept ? "with swept contacts" : "without swept contacts");
    Scene bullet(false, swept), ours(true, swept);
    bullet.addPaddles();
    ours.addPaddles();
    bullet.addDoor();
    ours.addDoor();
    for (int step = 0; step < 200; ++step) {
      bullet.movePaddles(step);
      ours.movePaddles(step);
      bullet.moveDoor(step);
      ours.moveDoor(step);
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
    // The pairs were made in the same order (the solver meets contacts in that order).
    auto pairs = [](Scene& s) {
      std::vector<std::pair<int, int>> out;
      auto index = [&](const btBroadphaseProxy* p) {
        for (size_t i = 0; i < s.bodies.size(); ++i)
          if (s.bodies[i]->getBroadphaseHandle() == p) return int(i);
        return -1;
      };
      const btBroadphasePairArray& a = s.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
      for (int i = 0; i < a.size(); ++i) out.emplace_back(index(a[i].m_pProxy0), index(a[i].m_pProxy1));
      return out;
    };
    const auto want = pairs(bullet);
    EXPECT_GT(want.size(), 20u);
    EXPECT_EQ(want, pairs(ours));
  }
}

// Fast bodies (the jets and missiles of the air war) give the broadphase a box that reaches a
// couple of steps ahead, so their leaves are not moved through the tree every step; the pairs
// must still hold every two objects whose own boxes overlap.
TEST(StepWorld, FastBodiesKeepEveryTouchingPairWithFewerTreeMoves) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::StepWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, 0, 0));
  btSphereShape ball{0.5f};
  btBoxShape box{btVector3(0.6f, 0.3f, 1.2f)}, post{btVector3(1, 4, 1)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btCollisionShape& shape, float mass, btVector3 p) -> btRigidBody& {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(p);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  };
  for (int i = 0; i < 8; ++i) add(post, 0, btVector3(float(i % 4) * 12 - 18, 0, float(i / 4) * 24 - 12));
  // Circlers of radius 6 to 30 m at 20 to 110 m/s either way round, in a band 3 m deep; the
  // first few crawl (Bullet's own boxes), the rest fly.
  const int n = 36;
  for (int i = 0; i < n; ++i) {
    const float r = 6 + float(i % 7) * 4;
    add(i % 2 ? static_cast<btCollisionShape&>(box) : ball, 1, btVector3(r, float(i % 3) - 1, 0));
  }
  const float dt = 1.f / 60;
  auto speedOf = [](int i) { return i < 4 ? 3.f : 20 + float(i % 10) * 10; };
  // A leaf moved through the tree gets a new box: count the steps where a fast body's changes.
  std::vector<btDbvtVolume> leaves(bodies.size());
  unsigned moves = 0, fastSteps = 0, overlaps = 0;
  for (int step = 0; step < 240; ++step) {
    for (int i = 0; i < n; ++i) {
      btRigidBody& b = *bodies[8 + size_t(i)];
      const float speed = speedOf(i), way = i % 4 < 2 ? 1.f : -1.f;
      const btVector3 at = b.getWorldTransform().getOrigin();
      btVector3 round = btVector3(-at.z(), 0, at.x()).normalized() * way;  // along the circle
      b.setLinearVelocity(round * speed + btVector3(0, std::sin(float(step + i) * 0.1f) * 4, 0));
      b.setAngularVelocity(btVector3(0, 2, 1));
      fastSteps += speed * dt >= 0.5f && step > 0 ? 1 : 0;
    }
    world.stepSimulation(dt, 0);
    for (int i = 0; i < n; ++i) {
      if (speedOf(i) * dt < 0.5f) continue;
      const btDbvtVolume& v = static_cast<btDbvtProxy*>(bodies[8 + size_t(i)]->getBroadphaseHandle())->leaf->volume;
      const btDbvtVolume& was = leaves[8 + size_t(i)];
      moves += step > 0 && !(v.Mins() == was.Mins() && v.Maxs() == was.Maxs()) ? 1 : 0;
      leaves[8 + size_t(i)] = v;
    }
    // Every two objects whose boxes of this step overlap, not both still, have a pair.
    for (size_t a = 0; a < bodies.size(); ++a)
      for (size_t c = a + 1; c < bodies.size(); ++c) {
        btBroadphaseProxy* pa = bodies[a]->getBroadphaseHandle();
        btBroadphaseProxy* pc = bodies[c]->getBroadphaseHandle();
        if (bodies[a]->isStaticObject() && bodies[c]->isStaticObject()) continue;
        if (!TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pc->m_aabbMin, pc->m_aabbMax)) continue;
        ++overlaps;
        EXPECT_NE(broadphase.getOverlappingPairCache()->findPair(pa, pc), nullptr)
            << "step " << step << ": bodies " << a << " and " << c;
      }
  }
  // Bullet moves the leaf of a body this fast on every step; reaching ahead saves most of them.
  EXPECT_GT(overlaps, 500u) << "the circlers should cross each other and the posts often";
  EXPECT_LT(moves, fastSteps * 2 / 3);
  for (auto& b : bodies) world.removeRigidBody(b.get());
}

}  // namespace
}  // namespace eng
