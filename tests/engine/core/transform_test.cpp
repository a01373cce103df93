#include <gtest/gtest.h>

#include <functional>

#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using TransformTest = eng::test::World;

void expectNear(Vec3 got, Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(TransformTest, NonUniformScaleChain) {
  auto& a = make("a", {10, 0, 0});
  a.transform().setLocalScale({2, 1, 1});
  a.transform().setLocalRotation(euler(0, 90, 0));
  auto& b = make("b", {}, &a);
  b.transform().setLocalPosition({0, 0, 1});
  b.transform().setLocalScale({1, 3, 1});

  // b sits one unit along a's forward, which is world +x after the yaw.
  expectNear(b.transform().position(), {11, 0, 0});
  // a's local x (scaled by 2) points along world -z after the yaw.
  expectNear(a.transform().transformPoint({1, 0, 0}), {10, 0, -2});
  expectNear(b.transform().transformPoint({0, 1, 0}), {11, 3, 0});
  expectNear(b.transform().lossyScale(), {2, 3, 1});
  expectNear(b.transform().transformVector({0, 1, 0}), {0, 3, 0});
  expectNear(b.transform().transformDirection({0, 0, 1}), {1, 0, 0});

  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
  for (Vec3 p : points) {
    expectNear(b.transform().inverseTransformPoint(b.transform().transformPoint(p)), p);
    expectNear(b.transform().transformPoint(b.transform().inverseTransformPoint(p)), p);
    expectNear(b.transform().inverseTransformVector(b.transform().transformVector(p)), p);
    Vec3 m = b.transform().localToWorldMatrix() * Vec4(p, 1);
    expectNear(m, b.transform().transformPoint(p));
  }
}

TEST_F(TransformTest, WorldPoseSettersHonourTheParent) {
  auto& a = make("a", {0, 5, 0});
  a.transform().setRotation(euler(0, 90, 0));
  auto& b = make("b", {}, &a);
  b.transform().setPosition({1, 5, 0});
  expectNear(b.transform().localPosition(), {0, 0, 1});
  b.transform().setRotation(euler(0, 120, 0));
  expectNear(b.transform().localEulerAngles(), {0, 30, 0});
  expectNear(b.transform().eulerAngles(), {0, 120, 0});
  // Re-parenting keeps the world pose by default.
  b.transform().setParent(nullptr);
  expectNear(b.transform().position(), {1, 5, 0});
  expectNear(b.transform().eulerAngles(), {0, 120, 0}, 1e-3f);
}

TEST_F(TransformTest, EulerAnglesReadInRange) {
  auto& a = make("a");
  auto& b = make("b", {}, &a);
  a.transform().setLocalEulerAngles({0, -90, 0});
  b.transform().setLocalEulerAngles({-10, 0, -5});
  for (Vec3 e : {a.transform().localEulerAngles(), b.transform().localEulerAngles(), b.transform().eulerAngles()})
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.f);
      EXPECT_LT(e[i], 360.f);
    }
  EXPECT_NEAR(a.transform().localEulerAngles().y, 270.f, 1e-3f);
  EXPECT_NEAR(b.transform().localEulerAngles().x, 350.f, 1e-3f);
  EXPECT_NEAR(b.transform().localEulerAngles().z, 355.f, 1e-3f);
}

TEST_F(TransformTest, RotateTranslateAndLookAt) {
  auto& a = make("a");
  a.transform().rotate({0, 90, 0});
  a.transform().translate({0, 0, 2});  // own axes: forward is now +x
  expectNear(a.transform().position(), {2, 0, 0});
  a.transform().translate({0, 0, 1}, Space::World);
  expectNear(a.transform().position(), {2, 0, 1});
  a.transform().rotate(vright(), 90, Space::World);
  expectNear(a.transform().forward(), {1, 0, 0});
  a.transform().lookAt(Vec3{2, 0, 5});
  expectNear(a.transform().forward(), {0, 0, 1});
  expectNear(a.transform().up(), {0, 1, 0});
  uint32_t v = a.transform().version();
  a.transform().setLocalScale({1, 2, 1});
  EXPECT_GT(a.transform().version(), v);
}

TEST_F(TransformTest, FindByPathIncludesInactiveChildren) {
  auto& root = make("root");
  auto& arm = make("Arm", {}, &root);
  auto& hand = make("Hand", {}, &arm);
  arm.setActive(false);
  EXPECT_EQ(root.transform().find("Arm"), &arm.transform());
  EXPECT_EQ(root.transform().find("Arm/Hand"), &hand.transform());
  EXPECT_EQ(root.transform().find("Arm/Foot"), nullptr);
  EXPECT_EQ(root.transform().find("Hand"), nullptr);  // children only, not any descendant
  EXPECT_EQ(root.transform().find(""), nullptr);
  EXPECT_EQ(hand.transform().root(), &root.transform());
  EXPECT_EQ(root.transform().childCount(), 1);
  EXPECT_EQ(root.transform().child(0), &arm.transform());
  // The world's find sees active objects only.
  EXPECT_EQ(world.find("root/Arm/Hand"), nullptr);
  arm.setActive(true);
  EXPECT_EQ(world.find("root/Arm/Hand"), &hand);
}

TEST_F(TransformTest, ParentingRefusesCycles) {
  auto& a = make("a");
  auto& b = make("b", {}, &a);
  a.transform().setParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

// World positions and rotations are kept between reads; every change above a transform or of
// it must show in the next read, whatever was read before. The expected pose is worked out
// from the local poses, never from a kept one.
TEST_F(TransformTest, KeptWorldPoseFollowsEveryChangeOfTheChain) {
  auto& a = make("a", {1, 2, 3});
  auto& b = make("b", {-40, 0, 0});
  auto& mid = make("mid", {0, 1, 0}, &a);
  auto& leaf = make("leaf", {0, 0, 2}, &mid);
  mid.transform().setLocalRotation(euler(0, 30, 0));
  leaf.transform().setLocalRotation(euler(10, 0, 0));
  auto expectFresh = [](const Transform& t, const char* after) {
    Quat r = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent()) r = p->localRotation() * r;
    const Vec3 want = t.parent() ? t.parent()->transformPoint(t.localPosition()) : t.localPosition();
    EXPECT_EQ(t.position(), want) << after;
    EXPECT_LT(glm::length(Vec4(t.rotation().x - r.x, t.rotation().y - r.y, t.rotation().z - r.z, t.rotation().w - r.w)),
              1e-6f)
        << after;
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  Transform &ta = a.transform(), &tm = mid.transform(), &tl = leaf.transform();
  const Case cases[] = {
      {"the root moves", [&] { ta.setPosition({5, 0, 0}); }},
      {"the root turns", [&] { ta.setRotation(euler(0, 0, 45)); }},
      {"the middle is scaled", [&] { tm.setLocalScale({2, 1, 3}); }},
      {"the leaf moves itself", [&] { tl.setLocalPosition({1, 1, 1}); }},
      {"the leaf turns itself", [&] { tl.setLocalRotation(euler(0, 0, 90)); }},
      {"the middle turns through a world setter", [&] { tm.setRotation(euler(0, 200, 0)); }},
  };
  for (const Case& c : cases) {
    expectFresh(tl, "before");  // fills what is kept
    c.apply();
    expectFresh(tl, c.change);
    expectFresh(tm, c.change);
  }

  // A new parent whose chain's versions add up to the old one's: the leaf's own version grows
  // by one when it moves, so b is given one change fewer than mid.
  expectFresh(tl, "before the move");
  while (b.transform().version() + 1 < tm.version() + ta.version()) b.transform().setLocalPosition({-40, 0, 0});
  ASSERT_EQ(b.transform().version() + 1, tm.version() + ta.version());
  tl.setParent(&b.transform(), false);
  expectFresh(tl, "moved under another parent");
  EXPECT_EQ(tl.position(), Vec3(-39, 1, 1));

  // A copy of a leaf that was read stands where it was put.
  tl.setParent(&tm, false);
  expectFresh(tl, "back under mid");
  GameObject* copy = world.instantiate(leaf, &b.transform());
  ASSERT_NE(copy, nullptr);
  expectFresh(copy->transform(), "a copy under b");
}

}  // namespace
