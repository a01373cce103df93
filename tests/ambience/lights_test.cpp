// Flickering lights: the curve record's looping clock, its random start phase, its clock
// kept small over hours, a zero loop length, and the lamp that follows it.
#include <gtest/gtest.h>

#include <cmath>

#include "ambience/animation_curve_property.h"
#include "ambience/flicker.h"
#include "engine/core/game_object.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

AnimationCurveProperty ramp(float length) {
  AnimationCurveProperty p;
  p.flickerCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
  p.timeLength = length;
  return p;
}

TEST(AnimationCurveProperty, LoopsOverItsLengthFromTheStart) {
  // A two-second loop runs the ramp from 0 to 1 over two seconds, then again.
  AnimationCurveProperty p = ramp(2);
  eng::Random rng(1);
  const struct {
    float step, want;
  } steps[] = {{0.5f, 0.25f}, {1.0f, 0.75f}, {0.25f, 0.875f}, {0.5f, 0.125f}, {2.0f, 0.125f}};
  for (const auto& s : steps) EXPECT_NEAR(p.EvaluateStep(s.step, rng), s.want, 1e-5f);
  EXPECT_EQ(p._startTime, 0) << "no random start asked";
}

TEST(AnimationCurveProperty, RandomStartIsDrawnOnceAndShiftsThePhase) {
  eng::Random rng(7);
  AnimationCurveProperty a = ramp(1), b = ramp(1);
  a.randomStartTime = b.randomStartTime = true;
  const float first = a.EvaluateStep(0.1f, rng);
  const float start = a._startTime;
  EXPECT_GE(start, 0.01f);
  EXPECT_LE(start, 1.f);
  EXPECT_NEAR(first, std::fmod(0.1f + start, 1.f), 1e-5f);
  a.EvaluateStep(0.2f, rng);
  EXPECT_EQ(a._startTime, start) << "drawn on the first step only";
  EXPECT_NEAR(a.EvaluateStep(0, rng), std::fmod(0.3f + start, 1.f), 1e-5f);
  b.EvaluateStep(0.1f, rng);
  EXPECT_NE(b._startTime, start) << "two lamps are out of phase";
  // A start phase set by the designer is kept.
  AnimationCurveProperty c = ramp(1);
  c.randomStartTime = true;
  c._startTime = 0.5f;
  EXPECT_NEAR(c.EvaluateStep(0.25f, rng), 0.75f, 1e-5f);
}

TEST(AnimationCurveProperty, ClockStaysInsideOneLoopSoHoursOfPlayKeepFlickering) {
  AnimationCurveProperty p = ramp(0.7f);
  eng::Random rng(1);
  for (int i = 0; i < 60 * 60; ++i) p.EvaluateStep(1.f / 60, rng);
  EXPECT_LT(p._currentTime, 0.7f);
  EXPECT_NEAR(p.EvaluateStep(0, rng), std::fmod(60.f / 0.7f, 1.f), 1e-3f);
  // A clock that has run for days (as after a long session) still moves by a frame's step.
  p._currentTime = 1e6f;
  const float a = p.EvaluateStep(1.f / 60, rng);
  const float b = p.EvaluateStep(1.f / 60, rng);
  EXPECT_NEAR(b - a, (1.f / 60) / 0.7f, 1e-4f);
}

TEST(AnimationCurveProperty, ZeroOrBadLengthGivesANumberAndMovesNoClock) {
  eng::Random rng(1);
  for (float len : {0.f, -1.f, NAN}) {
    AnimationCurveProperty p = ramp(len);
    EXPECT_FALSE(p.hasLength());
    EXPECT_TRUE(std::isfinite(p.EvaluateStep(0.5f, rng))) << len;
    EXPECT_EQ(p._currentTime, 0) << len;
  }
}

using Flicker = eng::test::World;

TEST_F(Flicker, LampFollowsItsCurveAndKeepsItsLevelWithoutALength) {
  eng::GameObject& lamp = make("Lamp");
  auto* light = lamp.addComponent<eng::Light>();
  light->type = eng::LightType::Point;
  auto* f = lamp.addComponent<flicker>();
  f->lightIntensity = 3;
  f->flickerCurve = ramp(1);
  step(30);  // half a second of 1/60 s frames
  EXPECT_NEAR(light->intensity, 3 * 0.5f, 1e-3f);
  step(15);
  EXPECT_NEAR(light->intensity, 3 * 0.75f, 1e-3f);

  eng::GameObject& broken = make("Broken lamp");
  auto* still = broken.addComponent<eng::Light>();
  still->intensity = 2;
  broken.addComponent<flicker>()->flickerCurve = ramp(0);
  step(10);
  EXPECT_EQ(still->intensity, 2) << "no NaN, no change";
  // A flicker on an object without a light does nothing.
  make("Bare").addComponent<flicker>()->flickerCurve = ramp(1);
  step();
}

TEST_F(Flicker, LampsWithARandomStartAreOutOfPhaseAndLeaveTheGameRandomStreamAlone) {
  eng::Random reference(12345);  // the fixture's world seed
  std::vector<eng::Light*> lights;
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& lamp = make("Tunnel lamp");
    lights.push_back(lamp.addComponent<eng::Light>());
    auto* f = lamp.addComponent<flicker>();
    f->flickerCurve = ramp(1);
    f->flickerCurve.randomStartTime = true;
  }
  step();
  EXPECT_NE(lights[0]->intensity, lights[1]->intensity);
  EXPECT_NE(lights[1]->intensity, lights[2]->intensity);
  EXPECT_EQ(world.random().value(), reference.value()) << "enemies draw the same numbers with or without lamps";
}

}  // namespace
}  // namespace game
