// The designer curve: values at and between keys, the three ways it goes on past its ends,
// and reading one from a scene file's JSON.
#include "engine/core/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/reflect_json.h"

namespace eng {
namespace {

// A flat-tangent bump: 0 at t=0, 1 at t=0.5, 0 at t=1.
AnimationCurve bump() { return AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}); }

TEST(AnimationCurve, ValuesAtAndBetweenKeys) {
  const AnimationCurve line = AnimationCurve::linear(0, 2, 1, 6);
  const AnimationCurve b = bump();
  // A key with slope 4 leaving 0 and arriving at 1 (value 0 to 1): the piece overshoots.
  const AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 4, 0}});
  struct Case {
    const AnimationCurve* c;
    float t, want;
  } cases[] = {
      {&line, 0, 2},      {&line, 1, 6},    {&line, 0.25f, 3},  {&line, 0.5f, 4},
      {&b, 0.5f, 1},      {&b, 0, 0},       {&b, 1, 0},         {&b, 0.25f, 0.5f},  // flat ends: smoothstep
      {&b, 0.125f, 0.15625f},                                                       // 3s^2 - 2s^3 at s = 1/4
      {&steep, 0.5f, 0.5f},  {&steep, 0.25f, 0.53125f},                             // h10 * 4 lifts it
  };
  for (const Case& c : cases) EXPECT_NEAR(c.c->evaluate(c.t), c.want, 1e-5f) << "t=" << c.t;
}

TEST(AnimationCurve, PastTheEndsClampLoopOrPingPong) {
  AnimationCurve line = AnimationCurve::linear(1, 0, 3, 4);  // keys span [1, 3]
  struct Case {
    WrapMode mode;
    float t, want;
  } cases[] = {
      {WrapMode::Clamp, -5, 0},   {WrapMode::Clamp, 9, 4},      {WrapMode::Loop, 3.5f, 1},
      {WrapMode::Loop, 0.5f, 3},  {WrapMode::Loop, 7.5f, 1},    {WrapMode::PingPong, 3.5f, 3},
      {WrapMode::PingPong, 5.5f, 1}, {WrapMode::PingPong, 0.5f, 1}, {WrapMode::PingPong, 5, 0},
  };
  for (const Case& c : cases) {
    line.preWrapMode = line.postWrapMode = c.mode;
    EXPECT_NEAR(line.evaluate(c.t), c.want, 1e-5f) << "mode " << int(c.mode) << " t=" << c.t;
  }
}

TEST(AnimationCurve, FewKeysUnsortedKeysStepsAndBadTimes) {
  EXPECT_EQ(AnimationCurve().evaluate(0.3f), 0);
  EXPECT_EQ(AnimationCurve({{0.4f, 7, 0, 0}}).evaluate(0.9f), 7);
  // Keys written out of order still read in time order.
  const AnimationCurve shuffled({{1, 6, 4, 4}, {0, 2, 4, 4}});
  EXPECT_NEAR(shuffled.evaluate(0.5f), 4, 1e-5f);
  // An infinite slope holds the value until the next key.
  const float inf = INFINITY;
  const AnimationCurve step({{0, 1, 0, inf}, {0.5f, 0, inf, inf}, {1, 1, inf, 0}});
  EXPECT_EQ(step.evaluate(0.3f), 1);
  EXPECT_EQ(step.evaluate(0.7f), 0);
  EXPECT_EQ(bump().evaluate(NAN), 0);
  EXPECT_TRUE(std::isfinite(bump().evaluate(INFINITY)));
  // Two keys at one time: no division by zero.
  const AnimationCurve same({{0.5f, 1, 0, 0}, {0.5f, 3, 0, 0}});
  EXPECT_EQ(same.evaluate(0.2f), 1);
  EXPECT_EQ(same.evaluate(0.8f), 3);
}

TEST(AnimationCurve, ReadsFromSceneJsonAndNamesABadField) {
  ReadContext ctx;
  AnimationCurve c;
  Json j = Json::parse(R"({"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
                                    {"time": 1, "value": 2, "inTangent": 2, "outTangent": 0}],
                          "postWrapMode": "Loop"})");
  ASSERT_TRUE(Codec<AnimationCurve>::read(j, c, ctx, "/curve").ok());
  ASSERT_EQ(c.keys.size(), 2u);
  EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
  EXPECT_NEAR(c.evaluate(1.5f), 1, 1e-5f);
  AnimationCurve bad;
  Status s = Codec<AnimationCurve>::read(Json::parse(R"({"keys": [{"time": "soon"}]})"), bad, ctx, "/curve");
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("/curve/keys/0/time"), std::string::npos) << s.error();
}

}  // namespace
}  // namespace eng
