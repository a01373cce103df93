// The point and spot lights a view draws (the nearest few, skipping those that give no
// light) and the emission areas of particle effects (box and disc, in the object's space).
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/emission_shape.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_simulator.h"
#include "engine/render/particle_system.h"
#include "tests/support/world_fixture.h"

namespace eng {
namespace {

using LocalLights = test::World;

TEST_F(LocalLights, NearestEightThatShineAreChosenNearestFirst) {
  // Twelve lamps along x at 1, 2, ... 12 m from the eye, made farthest first.
  std::vector<Light*> lamps(13, nullptr);
  for (int d = 12; d >= 1; --d) {
    auto& l = makeWith<Light>("Lamp", {float(d), 0, 0});
    l.type = d % 2 ? LightType::Point : LightType::Spot;
    lamps[size_t(d)] = &l;
  }
  // Lamps that give no light, however near: the sun, a dark one, one without range, a
  // switched-off one, one on an inactive object.
  makeWith<Light>("Sun", {0.1f, 0, 0});
  auto& dark = makeWith<Light>("Dark", {0.2f, 0, 0});
  dark.type = LightType::Point, dark.intensity = 0;
  auto& tiny = makeWith<Light>("No range", {0.2f, 0, 0});
  tiny.type = LightType::Point, tiny.range = 0;
  auto& off = makeWith<Light>("Off", {0.3f, 0, 0});
  off.type = LightType::Point, off.setEnabled(false);
  auto& hidden = makeWith<Light>("Hidden", {0.4f, 0, 0});
  hidden.type = LightType::Point, hidden.gameObject().setActive(false);

  std::vector<Light*> got = Light::nearest(world, {0, 0, 0});
  ASSERT_EQ(got.size(), size_t(Light::kMaxLocal));
  for (int i = 0; i < Light::kMaxLocal; ++i) EXPECT_EQ(got[size_t(i)], lamps[size_t(i + 1)]) << i;
  // From the far end the order turns round; fewer asked, fewer given.
  got = Light::nearest(world, {12, 0, 0}, 3);
  EXPECT_EQ(got, (std::vector<Light*>{lamps[12], lamps[11], lamps[10]}));
  EXPECT_TRUE(Light::nearest(world, {0, 0, 0}, 0).empty());
  // A wide flash far off reaches the eye; a small glow a little nearer does not: the flash
  // comes first.
  auto& flash = makeWith<Light>("Flash", {0, 110, 200});
  flash.type = LightType::Point, flash.range = 400;
  auto& glow = makeWith<Light>("Glow", {0, 0, -40});
  glow.type = LightType::Point, glow.range = 4;
  EXPECT_EQ(Light::nearest(world, {0, 0, -100}, 1), (std::vector<Light*>{&flash}));
  EXPECT_EQ(Light::nearest(world, {0, 0, -100}, 2).back(), &glow) << "56 m short of its reach, the lamps 90";
  flash.gameObject().setActive(false);
  glow.gameObject().setActive(false);
  // Two equally near: the one made first.
  auto& twinA = makeWith<Light>("Twin A", {0, 0, -50});
  auto& twinB = makeWith<Light>("Twin B", {0, 0, -50});
  twinA.type = twinB.type = LightType::Point;
  EXPECT_EQ(Light::nearest(world, {0, 0, -49}, 2), (std::vector<Light*>{&twinA, &twinB}));
}

TEST(EmissionShape, SamplesFillTheBoxOrDiscAndAPointDrawsNothing) {
  Random rng(3), untouched(3);
  EmissionShape point;
  EXPECT_EQ(point.sample(rng), Vec3(0));
  EXPECT_EQ(rng.value(), untouched.value()) << "a point leaves the random stream alone";

  EmissionShape box{EmissionShapeKind::Box, {4, 2, 6}};
  EmissionShape disc{EmissionShapeKind::Circle, {3, 99, 99}};
  Vec3 lo(1e9f), hi(-1e9f);
  int inner = 0;
  for (int i = 0; i < 4000; ++i) {
    Vec3 b = box.sample(rng);
    lo = glm::min(lo, b), hi = glm::max(hi, b);
    Vec3 c = disc.sample(rng);
    EXPECT_EQ(c.z, 0);
    EXPECT_LE(glm::length(c), 3.0001f);
    inner += glm::length(c) < 1.5f;
  }
  EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(lo + Vec3(2, 1, 3)), Vec3(0.05f)))) << lo.x << lo.y << lo.z;
  EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(hi - Vec3(2, 1, 3)), Vec3(0.05f)))) << hi.x << hi.y << hi.z;
  EXPECT_NEAR(inner / 4000.f, 0.25f, 0.03f) << "even over the disc's area, not bunched at its centre";
  EmissionShape negative{EmissionShapeKind::Box, {-1, -1, -1}};
  EXPECT_EQ(negative.sample(rng), Vec3(0));
}

class AreaParticles : public test::World {
 protected:
  AreaParticles() { ParticleSimulator::of(world).markDrawn(); }
};

TEST_F(AreaParticles, EffectsAreBornInTheirAreaTurnedAndScaledWithTheirObject) {
  // A rain sheet: a disc of 10 m facing down (forward = -y), at 50 m; scaled by 2.
  auto& rain = makeWith<ParticleSystem>("Rain", {100, 50, -20});
  rain.transform().setEulerAngles({90, 0, 0});
  rain.transform().setLocalScale(Vec3(2));
  rain.rate = 600, rain.speed = 0, rain.lifetime = 5;
  rain.shape = {EmissionShapeKind::Circle, {10, 0, 0}};
  // Legacy dust in a box 2 x 0 x 4, turned 90 degrees: its long side lies along x.
  auto& dust = makeWith<ParticleEmitter>("Dust", {0, 1, 0});
  dust.transform().setEulerAngles({0, 90, 0});
  dust.minEmission = dust.maxEmission = 600;
  dust.shape = {EmissionShapeKind::Box, {2, 0, 4}};
  step(30);
  ASSERT_GT(rain.particleCount(), 200);
  float farthest = 0;
  for (const Particle& p : rain.particles()) {
    EXPECT_NEAR(p.position.y, 50, 1e-3f);
    farthest = std::max(farthest, glm::length(Vec2(p.position.x - 100, p.position.z + 20)));
  }
  EXPECT_LE(farthest, 20.01f);
  EXPECT_GT(farthest, 17.f) << "spread over the scaled disc";
  float maxX = 0, maxZ = 0;
  for (const Particle& p : dust.particles()) {
    maxX = std::max(maxX, std::abs(p.position.x));
    maxZ = std::max(maxZ, std::abs(p.position.z));
    EXPECT_NEAR(p.position.y, 1, 1e-4f);
  }
  EXPECT_NEAR(maxX, 2, 0.1f);
  EXPECT_NEAR(maxZ, 1, 0.1f);
}

}  // namespace
}  // namespace eng
