/*
 * Steps small physics scenes and checks what the rigidbodies do: how they fall, react to forces,
 * follow or ignore their transforms, sleep, copy and repeat. Most tests build colliders through
 * the fixture, change the attached body, advance with step() and then compare transform and
 * velocity with worked values. Those values assume a step of 0.02 s, so changing the step length
 * would break many of them. The final test builds its own worlds instead, because it needs two
 * identical runs.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/physics/capsule_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

using Body = test::PhysicsWorld;

TEST_F(Body, FallsAndRestsOnTheGroundWithItsPoseWrittenBack) {
  ground();
  auto& ball = sphere("Ball", {0, 5, 0}, 0.5f);
  step(10);
  EXPECT_LT(ball.transform().position().y, 5.f);
  EXPECT_LT(ball.attachedRigidbody()->velocity().y, 0.f);
  step(150);
  // A ball of radius 0.5 resting on ground at height 0 has its centre at 0.5. The 150 extra steps
  // are 3 s, ample for a drop of 4.5 m that takes about 1 s, plus settling.
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(ball.attachedRigidbody()->speed(), 0.05f);
}

TEST_F(Body, GravitySwitchAndKinematicKeepItInTheAir) {
  auto& floating = sphere("NoGravity", {0, 5, 0}, 0.5f);
  floating.attachedRigidbody()->setUseGravity(false);
  auto& kinematic = sphere("Kinematic", {3, 5, 0}, 0.5f);
  kinematic.attachedRigidbody()->setIsKinematic(true);
  step(50);
  EXPECT_FLOAT_EQ(floating.transform().position().y, 5.f);
  EXPECT_FLOAT_EQ(kinematic.transform().position().y, 5.f);
  // Both switches are flipped back on the living bodies, which must start falling without being
  // made again. Ten steps are 0.2 s, a drop of roughly 0.2 m under ordinary gravity, enough to
  // pass the 4.9 limit.
  floating.attachedRigidbody()->setUseGravity(true);
  kinematic.attachedRigidbody()->setIsKinematic(false);
  step(10);
  EXPECT_LT(floating.transform().position().y, 4.9f);
  EXPECT_LT(kinematic.transform().position().y, 4.9f);
}

TEST_F(Body, DragFollowsOurFormulaEachStep) {
  auto& ball = sphere("Ball", {0, 5, 0}, 0.5f);
  Rigidbody& rb = *ball.attachedRigidbody();
  rb.setUseGravity(false);
  rb.setDrag(2);
  rb.setVelocity({10, 0, 0});
  step(1);
  // The velocity is multiplied by 1 - 2 * 0.02 = 0.96 per step: 10 becomes 9.6, then 9.216.
  // Exponential damping would give about 9.608 after the first step and miss the tolerance.
  EXPECT_NEAR(rb.velocity().x, 10 * (1 - 2 * 0.02f), 1e-4f);
  step(1);
  EXPECT_NEAR(rb.velocity().x, 10 * (1 - 2 * 0.02f) * (1 - 2 * 0.02f), 1e-4f);
  rb.setDrag(100);  // 1 - drag * dt < 0 stops the body instead of reversing it
  step(1);
  EXPECT_FLOAT_EQ(rb.velocity().x, 0.f);
  rb.setAngularDrag(5);
  rb.setAngularVelocity({0, 90, 0});
  step(1);
  // Angular drag obeys the same rule: 1 - 5 * 0.02 = 0.9, which leaves 81 of the 90.
  EXPECT_NEAR(rb.angularVelocity().y, 90 * (1 - 5 * 0.02f), 0.01f);
}

struct ForceCase {
  ForceMode mode;
  float expectedDv;  // for a force of 10 on a 2 kg body over one 0.02 s step
};

TEST_F(Body, ForceModesChangeVelocityByTheirRule) {
  // Force divides by the mass and scales by the step (0.1), Acceleration ignores the mass (0.2),
  // Impulse ignores the step (5) and VelocityChange ignores both (10).
  const ForceCase cases[] = {{ForceMode::Force, 10.f / 2 * 0.02f},
                             {ForceMode::Acceleration, 10.f * 0.02f},
                             {ForceMode::Impulse, 10.f / 2},
                             {ForceMode::VelocityChange, 10.f}};
  float x = 0;
  for (const ForceCase& c : cases) {
    auto& s = sphere("Ball", {x, 5, 0}, 0.5f);
    // Earlier balls stay in the world and keep drifting toward +x. Spacing of 3 m leaves 2 m
    // between surfaces, while the impulse ball at 5 m/s covers only about 0.5 m in the five steps
    // left to it.
    x += 3;
    Rigidbody& rb = *s.attachedRigidbody();
    rb.setUseGravity(false);
    rb.setMass(2);
    rb.setAngularDrag(0);
    step(1);
    rb.addForce({10, 0, 0}, c.mode);
    step(1);
    EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-4f) << int(c.mode);
    step(1);  // forces do not carry over to the next step
    EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-4f) << int(c.mode);
  }
}

TEST_F(Body, FreezeConstraintsHoldAxes) {
  auto& s = sphere("Ball", {0, 5, 0}, 0.5f);
  Rigidbody& rb = *s.attachedRigidbody();
  rb.setUseGravity(false);
  rb.setVelocity({4, 0, 3});  // moving already when the axis is frozen
  rb.setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  rb.setDrag(1);  // a drag set and taken back keeps the frozen axes
  rb.setDrag(0);
  rb.addTorque({0, 50, 0}, ForceMode::Impulse);
  step(10);
  EXPECT_FLOAT_EQ(s.transform().position().x, 0.f);
  // The free axis keeps its 3 m/s: ten steps carry the ball 0.6 m, so freezing x must not slow z.
  EXPECT_GT(s.transform().position().z, 0.5f);
  EXPECT_TRUE(approximately(s.transform().eulerAngles(), Vec3(0)));
  EXPECT_TRUE(rb.freezeRotation());
  rb.setFreezeRotation(false);
  // The same impulse that had no effect while frozen must now turn the ball, which shows that the
  // constraint was what held it.
  rb.addTorque({0, 50, 0}, ForceMode::Impulse);
  step(5);
  EXPECT_GT(std::abs(signedAngle(s.transform().eulerAngles().y)), 1.f);
}

TEST_F(Body, ExplosionPushesAwayWithLinearFallOffAndLift) {
  auto& nearBall = sphere("Near", {5, 0, 0}, 0.5f);
  auto& farBall = sphere("Far", {0, 0, 12}, 0.5f);
  for (auto* s : {&nearBall, &farBall}) s->attachedRigidbody()->setUseGravity(false);
  step(1);
  for (auto* s : {&nearBall, &farBall})
    s->attachedRigidbody()->addExplosionForce(100, {0, 0, 0}, 10, 0, ForceMode::VelocityChange);
  // No step runs between the push and this check, so a VelocityChange has to show in velocity() at
  // once.
  EXPECT_NEAR(nearBall.attachedRigidbody()->velocity().x, 50.f, 1e-3f);           // half way: half the push
  EXPECT_NEAR(glm::length(farBall.attachedRigidbody()->velocity()), 0.f, 1e-6f);  // outside the radius
  // Clears the first push so that the second is measured alone.
  nearBall.attachedRigidbody()->setVelocity(Vec3(0));
  nearBall.attachedRigidbody()->addExplosionForce(100, {0, 0, 0}, 10, 5, ForceMode::VelocityChange);
  Vec3 v = nearBall.attachedRigidbody()->velocity();
  EXPECT_NEAR(v.x, v.y, 1e-3f);  // centre lowered by 5 at 5 m: 45 degrees up
  // The lowered centre is 7.07 m away, which would leave a push of about 29. Expecting 50 means
  // the fall-off still uses the real centre at 5 m, and the lift changes only the direction.
  EXPECT_NEAR(glm::length(v), 50.f, 1e-3f);
}

TEST_F(Body, TeleportByTransformOrBodyKeepsVelocity) {
  auto& s = sphere("Ball", {0, 5, 0}, 0.5f);
  Rigidbody& rb = *s.attachedRigidbody();
  rb.setUseGravity(false);
  rb.setVelocity({1, 0, 0});
  step(1);
  s.transform().setPosition({20, 5, 0});
  step(1);
  // The teleport is applied first and the step's own motion comes on top: 20 + 1 * 0.02 = 20.02.
  // Setting the body's position below works the same way, giving -20 + 0.02 = -19.98.
  EXPECT_NEAR(s.transform().position().x, 20.02f, 1e-3f);
  rb.setPosition({-20, 5, 0});
  EXPECT_FLOAT_EQ(rb.position().x, -20.f);
  step(1);
  EXPECT_NEAR(s.transform().position().x, -19.98f, 1e-3f);
  EXPECT_NEAR(rb.velocity().x, 1.f, 1e-4f);
}

TEST_F(Body, KinematicBodyMovedByItsTransformPushesDynamicOnes) {
  ground();
  auto& pusher = box("Pusher", {-3, 1, 0}, {1, 2, 4}, true);
  pusher.attachedRigidbody()->setIsKinematic(true);
  auto& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  step(5);
  // The pusher travels 60 * 0.05 = 3 m, taking its front face from -2.5 to 0.5. The crate's near
  // face starts at -0.5, so it must be shoved well past the 0.3 limit.
  for (int i = 0; i < 60; ++i) {
    pusher.transform().translate({0.05f, 0, 0}, Space::World);
    step(1);
  }
  EXPECT_GT(crate.transform().position().x, 0.3f);
}

TEST_F(Body, ASimulatedChildIsNotCarriedByItsMovingParentButAKinematicOneIs) {
  // A limb under a robot that code moves every step: the simulated limb keeps falling where
  // the simulation has it; a kinematic one rides along; code moving the limb itself still
  // teleports it.
  GameObject& robot = make("Robot", {0, 10, 0});
  SphereCollider& limb = sphere("Limb", {0, 10, 0}, 0.3f);
  SphereCollider& held = sphere("Held", {2, 10, 0}, 0.3f);
  held.gameObject().get<Rigidbody>()->setIsKinematic(true);
  limb.transform().setParent(&robot.transform(), true);
  held.transform().setParent(&robot.transform(), true);
  step();
  // The parent moves 30 * 0.5 = 15 m, so the kinematic child goes from 2 to 17. The simulated limb
  // must stay at x = 0 although its parent's motion alone would shift its world position.
  for (int i = 0; i < 30; ++i) {
    robot.transform().setPosition(robot.transform().position() + Vec3(0.5f, 0, 0));
    step();
  }
  EXPECT_NEAR(limb.transform().position().x, 0, 1e-3f) << "not dragged 15 m sideways";
  EXPECT_LT(limb.transform().position().y, 9.f) << "it falls meanwhile";
  EXPECT_NEAR(limb.gameObject().get<Rigidbody>()->position().x, 0, 1e-3f);
  EXPECT_NEAR(held.transform().position().x, 17, 1e-3f) << "the kinematic child rides along";
  limb.transform().setPosition({5, 10, 0});
  step();
  EXPECT_NEAR(limb.gameObject().get<Rigidbody>()->position().x, 5, 0.01f) << "moved by code itself: teleported";
}

TEST_F(Body, NonFiniteMovesAreRefused) {
  auto& s = sphere("Ball", {0, 5, 0}, 0.5f);
  Rigidbody& rb = *s.attachedRigidbody();
  rb.setUseGravity(false);
  step(1);
  float nan = std::nanf("");
  rb.setVelocity({nan, 0, 0});
  rb.addForce({0, nan, 0}, ForceMode::Impulse);
  s.transform().setPosition({nan, 0, 0});
  step(2);
  EXPECT_TRUE(logged("Physics: 'Ball' was moved to a position that is not a number; the body stays where it was"));
  // NaN is unequal to everything, itself included, so this exact comparison fails if either the
  // velocity or the impulse let one in.
  EXPECT_EQ(rb.velocity(), Vec3(0));
  s.transform().setPosition({1, 2, 3});
  step(1);
  EXPECT_TRUE(approximately(s.transform().position(), Vec3(1, 2, 3)));
  RaycastHit hit;
  // The ray drops straight through (1, 2, 3), so it hits only if the collider followed the
  // accepted move and can still be queried after the refused one.
  EXPECT_TRUE(physics().raycast({1, 10, 3}, {0, -1, 0}, hit));
}

TEST_F(Body, SleepHoldsTheBodyUntilWoken) {
  auto& s = sphere("Ball", {0, 5, 0}, 0.5f);
  Rigidbody& rb = *s.attachedRigidbody();
  step(1);
  rb.sleep();
  EXPECT_TRUE(rb.isSleeping());
  step(20);
  // Gravity is on and nothing lies below, so a body that woke by itself would show a lower y after
  // the next 20 steps.
  float y = s.transform().position().y;
  step(20);
  EXPECT_FLOAT_EQ(s.transform().position().y, y);
  rb.wakeUp();
  EXPECT_FALSE(rb.isSleeping());
  step(5);
  EXPECT_LT(s.transform().position().y, y);
}

TEST_F(Body, ChildCollidersFormOneCompoundBody) {
  ground();
  GameObject& cart = make("Cart", {0, 3, 0});
  Rigidbody* rb = cart.addComponent<Rigidbody>();
  GameObject& wheel = make("Wheel", {0, 3, 0}, &cart);
  wheel.transform().setLocalPosition({0, -1, 0});
  auto* wheelBox = wheel.addComponent<BoxCollider>();
  GameObject& cab = make("Cab", {0, 3, 0}, &cart);
  auto* cabBox = cab.addComponent<BoxCollider>();
  cabBox->setCenter({0, 0.5f, 0});
  // Checked before any step: a collider on a child finds the parent's body right away.
  EXPECT_EQ(wheelBox->attachedRigidbody(), rb);
  step(200);
  // The wheel box (bottom at -1.5 below the cart) stands on the ground.
  EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.05f);
  EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(cabBox->attachedRigidbody(), rb);
  // The cart and its two child colliders count as one body, and the ground is not among them.
  EXPECT_EQ(physics().bodies().size(), 1u);
}

TEST_F(Body, RemovingTheBodyLeavesStaticColliders) {
  auto& b = box("Crate", {0, 5, 0}, {1, 1, 1}, true);
  step(5);
  // Destroys the component only; the object and its collider live on. The crate hangs in mid-air,
  // so holding its height over the later 20 steps shows it is no longer simulated.
  world.destroy(*b.attachedRigidbody());
  step(1);
  EXPECT_EQ(b.attachedRigidbody(), nullptr);
  float y = b.transform().position().y;
  step(20);
  EXPECT_FLOAT_EQ(b.transform().position().y, y);
  RaycastHit hit;
  EXPECT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &b);
}

TEST_F(Body, DescribedFieldsSurviveInstantiate) {
  GameObject& tmpl = make("Crate", {0, 5, 0});
  auto* rb = tmpl.addComponent<Rigidbody>();
  rb->setMass(3);
  rb->setDrag(0.5f);
  rb->setIsKinematic(true);
  rb->setConstraints(RigidbodyConstraints::FreezeRotation);
  auto* cap = tmpl.addComponent<CapsuleCollider>();
  cap->setRadius(0.3f);
  cap->setHeight(1.7f);
  cap->setDirection(2);
  cap->setIsTrigger(true);
  cap->setCenter({0, 1, 0});
  GameObject* copy = world.instantiate(tmpl, {4, 5, 0}, Quat(1, 0, 0, 0));
  auto* rb2 = copy->get<Rigidbody>();
  auto* cap2 = copy->get<CapsuleCollider>();
  ASSERT_TRUE(rb2 && cap2);
  EXPECT_FLOAT_EQ(rb2->mass(), 3.f);
  EXPECT_FLOAT_EQ(rb2->drag(), 0.5f);
  EXPECT_TRUE(rb2->isKinematic());
  EXPECT_EQ(rb2->constraints(), RigidbodyConstraints::FreezeRotation);
  EXPECT_FLOAT_EQ(cap2->radius(), 0.3f);
  EXPECT_FLOAT_EQ(cap2->height(), 1.7f);
  EXPECT_EQ(cap2->direction(), 2);
  EXPECT_TRUE(cap2->isTrigger());
  EXPECT_EQ(cap2->center(), Vec3(0, 1, 0));
  for (const char* t : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                        "TerrainCollider", "VehicleController"}) {
    const TypeInfo* info = Registry::find(t);
    // Stops the test here if a type is not registered, since the next line dereferences info.
    ASSERT_NE(info, nullptr) << t;
    EXPECT_TRUE(info->create) << t;
  }
}

TEST_F(Body, SameSceneTwiceGivesIdenticalPositions) {
  // Each call builds a fresh world and generator from the same seeds and copies the positions out
  // before that world is destroyed, so nothing carries over between runs.
  auto run = [](std::vector<Vec3>& out) {
    eng::World w(7);
    w.setFrameTime(0.02f);
    Random rnd(99);
    GameObject& g = w.create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>()->setSize({40, 1, 40});
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 60; ++i) {
      GameObject& b = w.create("B");
      // Elements in braces are evaluated left to right, so the draws go to x, y and z in a fixed
      // order. Plain function arguments would not guarantee that.
      b.transform().setPosition({rnd.range(-5.f, 5.f), rnd.range(1.f, 20.f), rnd.range(-5.f, 5.f)});
      if (i % 2)
        b.addComponent<BoxCollider>();
      else
        b.addComponent<SphereCollider>();
      b.addComponent<Rigidbody>();
      bodies.push_back(&b);
    }
    w.stepFrames(1000);
    for (auto* b : bodies) out.push_back(b->transform().position());
  };
  std::vector<Vec3> a, b;
  run(a);
  run(b);
  ASSERT_EQ(a.size(), b.size());
  // Compared exactly, with no tolerance: after 1000 frames of piled-up contacts even a tiny
  // difference in order or rounding can grow into a visible one.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

}  // namespace
}  // namespace eng
