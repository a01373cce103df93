#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/world.h"

namespace {
using namespace eng;

void expectNear(Vec3 got, Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Angles compared on the circle: 359.9999 and 0 are the same heading.
void expectSameAngles(Vec3 got, Vec3 want, float tol = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(deltaAngle(got[i], want[i]), 0.f, tol) << "axis " << i;
}

TEST(Euler, AxesFollowTheLeftHandedFrame) {
  struct Case {
    Vec3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, vforward(), vright()},  // yaw +90 turns forward into right
      {{0, -90, 0}, vforward(), -vright()},
      {{90, 0, 0}, vforward(), -vup()},  // positive pitch lowers the nose
      {{-30, 0, 0}, vforward(), {0, 0.5f, std::sqrt(3.f) / 2}},
      {{0, 0, 90}, vright(), vup()},  // roll about forward
      {{0, 180, 0}, vforward(), -vforward()},
  };
  for (auto& c : cases) expectNear(euler(c.euler) * c.in, c.out);
}

TEST(Euler, RollThenPitchThenYaw) {
  Vec3 e{20, 30, 40};
  Quat q = angleAxis(e.y, vup()) * angleAxis(e.x, vright()) * angleAxis(e.z, vforward());
  EXPECT_NEAR(angle(euler(e), q), 0.f, 1e-3f);
}

TEST(Euler, RoundTripsNearTheWrap) {
  const Vec3 cases[] = {{0, 0, 0},    {359.9f, 0, 0}, {0, 359.95f, 0}, {0, 0, 359.99f}, {0.05f, 359.9f, 0.01f},
                        {10, 350, 5}, {80, 100, 200}, {300, 45, 359},  {271, 1, 359},   {45, 179.9f, 180.1f}};
  for (Vec3 e : cases) {
    Vec3 back = eulerAngles(euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
    expectSameAngles(back, e, 2e-2f);
  }
}

TEST(Euler, EveryRotationReadsBackInRange) {
  // Pitch beyond 90 comes back as another triple for the same rotation.
  for (Vec3 e :
       {Vec3{120, 10, 20}, Vec3{-100, 0, 0}, Vec3{90, 30, 0}, Vec3{-90, 200, 0}, Vec3{-0.0001f, -0.0001f, 0}}) {
    Vec3 back = eulerAngles(euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f) << e.x << "," << e.y << "," << e.z;
      EXPECT_LT(back[i], 360.f);
    }
    EXPECT_NEAR(angle(euler(back), euler(e)), 0.f, 0.05f);
  }
}

TEST(Angles, SignedWrapAndDelta) {
  struct Case {
    float in, signedOut;
  } cases[] = {{0, 0}, {90, 90}, {180, 180}, {180.5f, -179.5f}, {359, -1}, {-90, -90}, {720, 0}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(signedAngle(c.in), c.signedOut) << c.in;
  EXPECT_FLOAT_EQ(wrapAngle(-30), 330);
  EXPECT_FLOAT_EQ(wrapAngle(360), 0);
  EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
}

TEST(Angles, LerpAngleTakesTheShortWayAcrossTheWrap) {
  EXPECT_NEAR(wrapAngle(lerpAngle(350, 10, 0.5f)), 0.f, 1e-4f);
  EXPECT_NEAR(wrapAngle(lerpAngle(10, 350, 0.25f)), 5.f, 1e-4f);
  EXPECT_NEAR(wrapAngle(lerpAngle(350, 10, 2.f)), 10.f, 1e-4f);  // clamped
  EXPECT_NEAR(moveTowardsAngle(350, 10, 5), 355.f, 1e-4f);
}

TEST(Angles, BetweenVectors) {
  EXPECT_FLOAT_EQ(angle(vforward(), vright()), 90);
  EXPECT_NEAR(angle(vforward(), -vforward()), 180.f, 1e-3f);
  EXPECT_FLOAT_EQ(angle(Vec3{0, 0, 0}, vright()), 0);
  EXPECT_FLOAT_EQ(angle(Vec3{2, 0, 0}, Vec3{3, 0, 0}), 0);
  // About up, forward to right is a right turn (+90) in this frame.
  EXPECT_NEAR(signedAngle(vforward(), vright(), vup()), 90.f, 1e-4f);
  EXPECT_NEAR(signedAngle(vright(), vforward(), vup()), -90.f, 1e-4f);
}

TEST(LookRotation, FacesForwardWithUpClosest) {
  Quat q = lookRotation({1, 0, 0});
  expectNear(q * vforward(), {1, 0, 0});
  expectNear(q * vup(), {0, 1, 0});
  Quat tilted = lookRotation({0, 0, 1}, {1, 1, 0});
  expectNear(tilted * vforward(), {0, 0, 1});
  expectNear(tilted * vup(), glm::normalize(Vec3{1, 1, 0}));
}

TEST(LookRotation, ZeroForwardAndDegenerateUp) {
  EXPECT_NEAR(angle(lookRotation({0, 0, 0}), identity()), 0.f, 1e-4f);
  // Straight up or down with the default up: a pure pitch, right stays +x.
  Quat up = lookRotation({0, 5, 0});
  expectNear(up * vforward(), {0, 1, 0});
  expectNear(up * vright(), {1, 0, 0});
  EXPECT_NEAR(angle(up, euler(-90, 0, 0)), 0.f, 1e-2f);
  Quat down = lookRotation({0, -1, 0});
  expectNear(down * vforward(), {0, -1, 0});
  expectNear(down * vright(), {1, 0, 0});
  // A zero up is as degenerate as a parallel one.
  Quat q = lookRotation({0, 0, 1}, {0, 0, 0});
  EXPECT_NEAR(angle(q, identity()), 0.f, 1e-2f);
  expectNear(lookRotation({1, 0, 0}, {1, 0, 0}) * vforward(), {1, 0, 0});
}

TEST(Blend, FactorsAreClamped) {
  Quat a = identity(), b = euler(0, 90, 0);
  for (auto blend : {&slerp, &nlerp}) {
    EXPECT_NEAR(angle(blend(a, b, -1), a), 0.f, 1e-2f);
    EXPECT_NEAR(angle(blend(a, b, 2), b), 0.f, 1e-2f);
    EXPECT_NEAR(angle(blend(a, b, 0.5f), euler(0, 45, 0)), 0.f, 1e-2f);
    // The short way: q and -q are the same rotation.
    EXPECT_NEAR(angle(blend(a, -b, 0.5f), euler(0, 45, 0)), 0.f, 1e-2f);
  }
  EXPECT_FLOAT_EQ(lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(lerpUnclamped(0, 10, 1.5f), 15);
  expectNear(lerp(Vec3{0}, Vec3{2, 4, 6}, 0.5f), {1, 2, 3});
  expectNear(moveTowards(Vec3{0}, Vec3{10, 0, 0}, 3), {3, 0, 0});
  expectNear(moveTowards(Vec3{0}, Vec3{1, 0, 0}, 3), {1, 0, 0});
}

TEST(Approximately, VectorsUseSquaredDistance) {
  EXPECT_TRUE(approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.000009f}));
  EXPECT_FALSE(approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.0002f}));
}

TEST(RandomNumbers, IntRangeIsHalfOpen) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LE(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(9, 3), 9);
}

TEST(RandomNumbers, FloatRangeIsClosedAndSpheresHoldTheirShape) {
  Random r(3);
  for (int i = 0; i < 2000; ++i) {
    float f = r.range(-1.f, 1.f);
    ASSERT_GE(f, -1.f);
    ASSERT_LE(f, 1.f);
    float v = r.value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    ASSERT_LE(glm::length(r.insideUnitSphere()), 1.f + 1e-6f);
    ASSERT_NEAR(glm::length(r.onUnitSphere()), 1.f, 1e-5f);
  }
  EXPECT_EQ(r.range(2.f, 2.f), 2.f);
}

TEST(RandomNumbers, SeededPerWorld) {
  World a(99, true), b(99, true), c(100, true);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 20; ++i) {
    sa.push_back(a.random().range(0, 1000));
    sb.push_back(b.random().range(0, 1000));
    sc.push_back(c.random().range(0, 1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
}

}  // namespace

namespace eng {
namespace {

TEST(RandomNumbers, OurTwisterGivesTheStandardOnesWords) {
  // Several refills of the state, from seeds with high and low bits, and the integer
  // distribution on top, which must see the same range as with the standard engine.
  for (uint32_t seed : {0u, 1u, 5489u, 12345u, 0x80000000u, 0xffffffffu}) {
    MersenneTwister ours(seed);
    std::mt19937 ref(seed);
    for (int i = 0; i < 624 * 5 + 7; ++i) ASSERT_EQ(ours(), ref()) << seed << " word " << i;
    for (int i = 0; i < 2000; ++i)
      ASSERT_EQ(std::uniform_int_distribution<int>(-3, i)(ours), std::uniform_int_distribution<int>(-3, i)(ref))
          << seed << " draw " << i;
    ours.seed(seed + 1);
    ref.seed(seed + 1);
    ours.discard(1000);
    ref.discard(1000);
    ASSERT_EQ(ours(), ref()) << seed << " after a new seed and a skip";
  }
}

TEST(RandomNumbers, FloatDrawsAreTheStandardDistributionsPointsBitForBit) {
  // Saved replays and every level's random events rest on these exact numbers; the rare
  // redrawn words (about 1 in 250) come up many times in this many draws.
  for (uint32_t seed : {1u, 12345u, 987654321u}) {
    Random r(seed);
    std::mt19937 ref(seed);
    for (int i = 0; i < 200000; ++i) {
      const float a = float(i % 7) - 3.f, b = a + float(i % 5) + 0.5f;
      const uint32_t k = std::uniform_int_distribution<uint32_t>(0, 1u << 24)(ref);
      const float want = a + (b - a) * (float(k) / float(1u << 24));
      const float got = i % 2 ? r.range(a, b) : r.range(b, a);  // either order of the ends
      ASSERT_EQ(got, want) << seed << " draw " << i;
    }
    EXPECT_EQ(r.range(2.f, 2.f), 2.f);
  }
}

}  // namespace
}  // namespace eng
