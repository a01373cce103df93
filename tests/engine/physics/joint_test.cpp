#include "engine/physics/joint.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

// Joints: a hinge and a ball-and-socket hold their anchor and their limits under gravity, a
// hanging chain comes to rest, and removing either body first leaves a working world.
class Joints : public test::PhysicsWorld {
 protected:
  // A 1 m box whose top centre is the anchor `pivot`, hanging or lying as `pos` puts it.
  Joint& link(const std::string& name, Vec3 pos, Vec3 localAnchor, Rigidbody* to, JointType type) {
    BoxCollider& c = box(name, pos, {0.3f, 1, 0.3f}, true);
    Joint* j = c.gameObject().addComponent<Joint>();
    j->jointType = type;
    j->anchor = localAnchor;
    j->connectedBody = to ? Ref<Rigidbody>(to) : Ref<Rigidbody>();
    // As the robot's limbs: damped, so a swing dies out.
    c.gameObject().get<Rigidbody>()->setLinearDamping(0.3f);
    c.gameObject().get<Rigidbody>()->setAngularDamping(0.6f);
    return *j;
  }
  static Rigidbody& body(Joint& j) { return *j.gameObject().get<Rigidbody>(); }
};

TEST_F(Joints, AHingeKeepsItsAnchorAndItsAngleRange) {
  struct Case {
    float limit;   // either way
    float expect;  // how far from level gravity leaves it: at its limit, or hanging straight down
  } cases[] = {{30, 30}, {120, 90}, {10, 10}};
  for (const Case& k : cases) {
    // Lying level, hinged at its near end about z: gravity swings it down (negative angle).
    Joint& j = link("Flap", {0, 5, 0}, {0, 0, 0}, nullptr, JointType::Hinge);
    j.gameObject().transform().setRotation(euler(0, 0, 90));  // its long axis level, along x
    j.anchor = {0, 0.5f, 0};
    j.axis = {0, 0, 1};
    j.minAngle = -k.limit;
    j.maxAngle = k.limit;
    step();
    const Vec3 pivot = j.transform().transformPoint(j.anchor);
    step(600);
    ASSERT_TRUE(j.isHolding());
    EXPECT_NEAR(std::abs(j.hingeAngle()), k.expect, 5.f) << "limits of " << k.limit;
    EXPECT_LT(body(j).speed(), 0.2f) << "at rest";
    EXPECT_LT(glm::length(j.transform().transformPoint(j.anchor) - pivot), 0.05f) << "the anchor stays put";
    world.destroyImmediate(j.gameObject());
  }
}

TEST_F(Joints, ABallSwingsNoFurtherThanItsCone) {
  // Held at its top, tipped 80 degrees over: it swings down, and never beyond its cone
  // around the axis it was made with (straight down).
  for (float cone : {20.f, 50.f}) {
    Joint& j = link("Bob", {0, 5, 0}, {0, 0.5f, 0}, nullptr, JointType::Ball);
    j.axis = {0, 1, 0};
    j.swingLimit = cone;
    step();
    body(j).setAngularVelocity({0, 0, 1000});
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
      step();
      widest = std::max(widest, angle(j.transform().up(), Vec3(0, 1, 0)));
    }
    EXPECT_LT(widest, cone + 6) << cone;
    EXPECT_GT(widest, cone * 0.6f) << cone << ": the push reached the cone";
    world.destroyImmediate(j.gameObject());
  }
}

TEST_F(Joints, AHangingChainComesToRestLinkToLink) {
  Joint& top = link("Link0", {0, 9.5f, 0}, {0, 0.5f, 0}, nullptr, JointType::Ball);
  Joint* last = &top;
  std::vector<Joint*> chain{&top};
  for (int i = 1; i < 4; ++i) {
    // Each link starts a little off to the side, so the chain swings before it settles.
    Joint& j = link("Link" + std::to_string(i), {0.3f * float(i), 9.5f - float(i), 0}, {0, 0.5f, 0}, &body(*last),
                    JointType::Ball);
    j.swingLimit = 60;
    chain.push_back(&j);
    last = &j;
  }
  step(600);
  for (size_t i = 1; i < chain.size(); ++i) {
    Joint& j = *chain[i];
    const Vec3 mine = j.transform().transformPoint(j.anchor);
    // Made 0.3 m to the side of the link above's foot: held there.
    const Vec3 theirs = chain[i - 1]->transform().transformPoint({0.3f, -0.5f, 0});
    EXPECT_LT(glm::length(mine - theirs), 0.05f) << "link " << i << " holds to the one above";
    EXPECT_LT(body(j).speed(), 0.2f) << "link " << i << " at rest";
  }
  EXPECT_LT(std::abs(chain.back()->transform().position().x), 0.4f) << "it hangs down under its top";
}

TEST_F(Joints, EitherBodyMayGoFirst) {
  for (bool jointSideFirst : {false, true}) {
    GameObject& anchor = box("Anchor", {0, 6, 0}, {0.5f, 0.5f, 0.5f}, true).gameObject();
    anchor.get<Rigidbody>()->setIsKinematic(true);
    Joint& j = link("Arm", {0, 5, 0}, {0, 0.5f, 0}, anchor.get<Rigidbody>(), JointType::Hinge);
    step(5);
    ASSERT_TRUE(j.isHolding());
    if (jointSideFirst) {
      world.destroy(j.gameObject());
      step(30);
      EXPECT_EQ(world.find("Arm"), nullptr);
      world.destroy(anchor);
    } else {
      world.destroy(anchor);
      step(30);
      EXPECT_FALSE(j.isHolding()) << "the other body went: nothing to hold to";
      EXPECT_LT(j.transform().position().y, 4.f) << "it falls free";
      world.destroy(j.gameObject());
    }
    step(5);
  }
  // The world goes on stepping bodies without a trace of the joints.
  SphereCollider& ball = sphere("Ball", {0, 3, 0}, 0.5f);
  step(20);
  EXPECT_LT(ball.transform().position().y, 3.f);
}

}  // namespace
}  // namespace eng
