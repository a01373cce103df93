#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

using Contacts = test::PhysicsWorld;
using test::ContactLog;

TEST_F(Contacts, EnterOnceThenExitWithTheOtherSideOnBothObjects) {
  auto& g = ground();
  auto* groundLog = g.gameObject().addComponent<ContactLog>();
  auto& ball = sphere("Ball", {0, 1.5f, 0}, 0.5f);
  auto* ballLog = ball.gameObject().addComponent<ContactLog>();
  // The ball falls 1 m in about 0.45 s, or 23 steps, which leaves some 37 steps of rest for the
  // stay count.
  step(60);
  EXPECT_EQ(ballLog->events, std::vector<std::string>{"enter:Ground"});
  EXPECT_GT(ballLog->stays, 30);  // every step while resting
  EXPECT_EQ(ballLog->stays, groundLog->stays);
  EXPECT_EQ(groundLog->events, std::vector<std::string>{"enter:Ball"});
  const Collision& c = ballLog->collisions[0];
  EXPECT_EQ(c.collider, &g);
  // The collision describes the other side. The ground has no rigidbody, so that field is null and
  // the transform is the collider's own.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.transform, &g.transform());
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1.f, 1e-3f);  // from the ground toward the ball
  EXPECT_NEAR(c.contacts[0].point.y, 0.f, 0.06f);
  // The ball lands at about -4.4 m/s, so ground minus ball is about +4.4.
  EXPECT_GT(c.relativeVelocity.y, 1.f);  // ground minus the falling ball, before the impact
  const Collision& gc = groundLog->collisions[0];
  EXPECT_EQ(gc.rigidbody, ball.attachedRigidbody());
  EXPECT_NEAR(gc.contacts[0].normal.y, -1.f, 1e-3f);
  ball.attachedRigidbody()->setVelocity({0, 8, 0});
  step(10);
  EXPECT_EQ(ballLog->count("exit:Ground"), 1);
  EXPECT_EQ(groundLog->count("exit:Ball"), 1);
}

TEST_F(Contacts, AListenerArrivingInAQuietSceneIsHeard) {
  // The scene first runs with nobody listening, when contacts are not gathered at all.
  for (bool onChildCollider : {false, true}) {
    SCOPED_TRACE(onChildCollider);
    // Clearing the world ends the life of the previous pass's objects, so each pass builds its own
    // scene and keeps no references.
    world.clear();
    ground();
    auto& ball = sphere("Ball", {0, 0.5f, 0}, 0.5f);
    GameObject& part = make("Part", {0, 0.2f, 0}, &ball.gameObject());  // the body rests on it
    part.addComponent<SphereCollider>()->setRadius(0.4f);
    step(20);
    // The child's sphere reaches lower than the ball's and carries the contact, so one pass
    // listens on the touching collider's object and the other on the body's object above it.
    ContactLog* log = (onChildCollider ? part : ball.gameObject()).addComponent<ContactLog>();
    step(10);
    EXPECT_GT(log->stays, 5);
  }
}

TEST_F(Contacts, TriggersFireOncePerPairForKinematicBodiesToo) {
  auto& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
  zone.setIsTrigger(true);
  auto* zoneLog = zone.gameObject().addComponent<ContactLog>();
  auto& mover = sphere("Mover", {-5, 0, 0}, 0.5f);
  mover.attachedRigidbody()->setIsKinematic(true);
  auto* moverLog = mover.gameObject().addComponent<ContactLog>();
  // The mover also passes through this rock, yet its log holds the zone alone: a kinematic body
  // meeting a static solid raises no collision events.
  box("Rock", {0, 0, 0.5f}, {0.5f, 0.5f, 0.5f});  // static inside the zone: never reported
  for (int i = 0; i < 100; ++i) {
    mover.transform().translate({0.1f, 0, 0}, Space::World);
    step(1);
  }
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"tenter:Mover", "texit:Mover"}));
  // The two overlap while the mover's centre is between -1.5 and 1.5, about 30 steps of 0.1 m.
  EXPECT_GT(zoneLog->triggerStays, 10);
  EXPECT_EQ(moverLog->events, (std::vector<std::string>{"tenter:Zone", "texit:Zone"}));
}

TEST_F(Contacts, ChildColliderReportsReachTheBodyObject) {
  ground();
  GameObject& cart = make("Cart", {0, 2, 0});
  cart.addComponent<Rigidbody>();
  auto* cartLog = cart.addComponent<ContactLog>();
  GameObject& wheel = make("Wheel", {0, 2, 0}, &cart);
  // The wheel has no body of its own, so its collider belongs to the cart's body, and one landing
  // is reported once to each of the two objects.
  wheel.addComponent<SphereCollider>();
  auto* wheelLog = wheel.addComponent<ContactLog>();
  step(60);
  EXPECT_EQ(cartLog->count("enter:Ground"), 1);
  EXPECT_EQ(wheelLog->count("enter:Ground"), 1);
}

class Destroyer : public Component {
 public:
  // The other object goes first because reaching it needs this component's world; destroying its
  // own object must come last, since no member may be used afterwards.
  void onCollisionEnter(const Collision& c) override {
    world().destroyImmediate(c.collider->gameObject());
    world().destroyImmediate(gameObject());
  }
};

TEST_F(Contacts, DestroyingObjectsInsideACallbackIsSafe) {
  auto& g = ground();
  g.gameObject().addComponent<Destroyer>();
  auto& a = sphere("A", {0, 1, 0}, 0.5f);
  a.gameObject().addComponent<Destroyer>();
  auto& b = sphere("B", {3, 1, 0}, 0.5f);
  auto* bLog = b.gameObject().addComponent<ContactLog>();
  step(60);
  EXPECT_EQ(world.find("A"), nullptr);
  EXPECT_EQ(world.find("Ground"), nullptr);
  // B lands in the same step in which the ground may be destroyed, so whether it hears of the
  // landing depends on the order of delivery; either result is accepted.
  EXPECT_TRUE(bLog->count("enter:Ground") <= 1);
  step(10);
  EXPECT_LT(b.transform().position().y, 0.f);  // nothing left to stand on
}

TEST_F(Contacts, LayerMatrixAndPairIgnoresTakeEffectAtOnce) {
  auto& g = ground();
  g.gameObject().layer = 9;
  auto& ball = sphere("Ball", {0, 0.5f, 0}, 0.5f);
  ball.gameObject().layer = 8;
  auto& other = sphere("Other", {3, 0.5f, 0}, 0.5f);
  step(30);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  physics().ignoreLayerCollision(8, 9);
  EXPECT_TRUE(physics().getIgnoreLayerCollision(9, 8));
  // Other is not on layer 8, so the layer rule leaves it resting and only this pair rule lets it
  // fall. Both rules are read back with their arguments swapped, since they hold in either order.
  physics().ignoreCollision(other, g);
  EXPECT_TRUE(physics().getIgnoreCollision(g, other));
  step(30);
  EXPECT_LT(ball.transform().position().y, 0.f);
  EXPECT_LT(other.transform().position().y, 0.f);

  // Two ragdoll limbs on layer 8 pass through each other once 8-8 is off.
  physics().ignoreLayerCollision(8, 8);
  auto& upper = box("Upper", {10, 3, 0}, {1, 1, 1}, true);
  auto& lower = box("Lower", {10, 1, 0}, {1, 1, 1}, true);
  upper.gameObject().layer = lower.gameObject().layer = 8;
  lower.attachedRigidbody()->setIsKinematic(true);
  // In 0.8 s Upper falls a little over 3 m, just enough to get below 0. Had it met Lower, it would
  // have stopped at y = 2.
  step(40);
  EXPECT_LT(upper.transform().position().y, 0.f);
  physics().ignoreLayerCollision(8, 9, false);
  EXPECT_FALSE(physics().getIgnoreLayerCollision(8, 9));
}

// A shot and its shooter: the pairs between them are held while both live, and leave with
// whichever goes first; a collider switched off keeps its pairs for when it comes back.
TEST_F(Contacts, IgnoredPairsLeaveWithTheirColliders) {
  auto& g = ground();
  auto& shooter = box("Shooter", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto& arm = box("Arm", {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
  arm.transform().setParent(&shooter.transform(), true);
  std::vector<Collider*> own{&shooter, &arm};
  std::vector<Collider*> floor{&g};
  physics().ignoreCollisions(own, floor);
  const size_t held = physics().ignoredPairCount();
  EXPECT_EQ(held, 2u);

  for (int shot = 0; shot < 50; ++shot) {
    auto& round = sphere("Round", {5, 2, 0}, 0.1f);
    std::vector<Collider*> mine{&round};
    physics().ignoreCollisions(mine, own);
    EXPECT_EQ(physics().ignoredPairCount(), held + 2);
    EXPECT_TRUE(physics().getIgnoreCollision(arm, round));
    world.destroy(round.gameObject());
    step();
  }
  EXPECT_EQ(physics().ignoredPairCount(), held);

  // The shooter's own pairs with the floor still hold: it sinks through it.
  step(30);
  EXPECT_LT(shooter.transform().position().y, -0.5f);

  // Switched off and on again, a collider keeps its pairs.
  auto& ball = sphere("Ball", {3, 0.5f, 0}, 0.5f);
  physics().ignoreCollision(ball, g);
  ball.setEnabled(false);
  step();
  ball.setEnabled(true);
  EXPECT_TRUE(physics().getIgnoreCollision(ball, g));
  step(30);
  EXPECT_LT(ball.transform().position().y, 0.f);

  // The floor goes while some of its pairs' other sides are off: all of its pairs go.
  ball.gameObject().setActive(false);
  world.destroy(g.gameObject());
  step();
  EXPECT_EQ(physics().ignoredPairCount(), 0u);
  ball.gameObject().setActive(true);
  world.clear();
  EXPECT_EQ(physics().ignoredPairCount(), 0u);
}

// Ignoring a set of pairs at once takes effect at once, for pairs already touching too, and
// restoring them lets them meet again.
TEST_F(Contacts, ASetOfIgnoredPairsTakesEffectAtOnceAndIsRestoredAsOne) {
  auto& g = ground();
  auto& wall = box("Wall", {0, 1, 3}, {1, 2, 1});
  auto& a = sphere("A", {0, 0.5f, 0}, 0.5f);
  auto& b = sphere("B", {1.5f, 0.5f, 0}, 0.5f);
  step(30);
  std::vector<Collider*> balls{&a, &b};
  std::vector<Collider*> solids{&g, &wall};
  physics().ignoreCollisions(balls, solids);
  for (Collider* x : balls)
    for (Collider* y : solids) EXPECT_TRUE(physics().getIgnoreCollision(*y, *x));
  EXPECT_FALSE(physics().getIgnoreCollision(a, b));
  EXPECT_FALSE(physics().getIgnoreCollision(g, wall));
  step(30);
  EXPECT_LT(a.transform().position().y, 0.f);
  EXPECT_LT(b.transform().position().y, 0.f);

  physics().ignoreCollisions(balls, solids, false);
  EXPECT_EQ(physics().ignoredPairCount(), 0u);
  EXPECT_FALSE(physics().getIgnoreCollision(g, a));
  auto& c = sphere("C", {-3, 0.5f, 0}, 0.5f);
  std::vector<Collider*> one{&c};
  std::vector<Collider*> none;
  physics().ignoreCollisions(one, none);
  step(30);
  EXPECT_NEAR(c.transform().position().y, 0.5f, 0.02f);
}

// A bullet: a body whose only collider is a trigger. Its trigger reports what it flies through
// (a wall and a zone) while the body itself meets nothing; given a solid collider far from
// where it started, the body lands on the ground where it is then.
TEST_F(Contacts, ATriggerOnlyBodyReportsWhatItCrossesAndLandsOnceSolid) {
  // The ground is enlarged so that it still lies under the bullet 40 m away.
  ground().transform().setLocalScale({4, 1, 4});
  box("Wall", {10, 1, 0}, {0.5f, 2, 4});
  box("Zone", {20, 1, 0}, {2, 2, 4}).setIsTrigger(true);
  GameObject& bullet = make("Bullet", {0, 1, 0});
  auto* trigger = bullet.addComponent<SphereCollider>();
  trigger->setRadius(0.2f);
  trigger->setIsTrigger(true);
  auto* rb = bullet.addComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setVelocity({20, 0, 0});
  auto* log = bullet.addComponent<ContactLog>();
  step(100);  // 40 m on
  EXPECT_EQ(log->events,
            (std::vector<std::string>{"tenter:Wall", "texit:Wall", "tenter:Zone", "texit:Zone"}));
  EXPECT_NEAR(bullet.transform().position().x, 40.f, 0.5f);
  rb->setVelocity({0, 0, 0});
  rb->setUseGravity(true);
  // Gravity comes on and the solid collider is added with no step between, so the body never falls
  // unsupported.
  bullet.addComponent<SphereCollider>()->setRadius(0.5f);
  step(60);
  EXPECT_NEAR(bullet.transform().position().y, 0.5f, 0.05f);  // on the ground, not through it
  EXPECT_NEAR(bullet.transform().position().x, 40.f, 0.5f);
}

TEST_F(Contacts, CollidersSwitchOnAndOffAndToTriggersAtRunTime) {
  auto& g = ground();
  auto& ball = sphere("Ball", {0, 0.5f, 0}, 0.5f);
  auto* log = ball.gameObject().addComponent<ContactLog>();
  step(20);
  g.setIsTrigger(true);
  step(10);
  // Ten steps of free fall are about 0.2 m, enough to bring a ball from 0.5 to just under 0.3.
  EXPECT_LT(ball.transform().position().y, 0.3f);
  EXPECT_EQ(log->count("tenter:Ground"), 1);
  g.setIsTrigger(false);
  g.setEnabled(false);
  auto& ball2 = sphere("Ball2", {5, 0.5f, 0}, 0.5f);
  step(10);
  EXPECT_LT(ball2.transform().position().y, 0.3f);
  g.setEnabled(true);
  // A new ball is needed because the earlier two have already sunk below the surface.
  auto& ball3 = sphere("Ball3", {-5, 0.6f, 0}, 0.5f);
  step(30);
  EXPECT_NEAR(ball3.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace eng
