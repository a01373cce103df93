#include "engine/render/particle_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/math.h"

namespace eng {
namespace {

// The plain step every particle effect used to take, one particle at a time.
void plainAdvance(std::vector<Particle>& ps, float dt, bool gravity, float g) {
  for (Particle& p : ps) {
    p.age += dt;
    if (gravity) p.velocity.y -= g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(ps, [](const Particle& p) { return p.age >= p.lifetime; });
}

void expectSame(const ParticleBuffer& b, const std::vector<Particle>& want, int frame) {
  ASSERT_EQ(b.size(), want.size()) << "frame " << frame;
  size_t i = 0;
  for (const Particle& p : b) {
    ASSERT_LT(i, want.size());
    EXPECT_EQ(std::memcmp(&p, &want[i], sizeof p), 0) << "frame " << frame << " particle " << i;
    ++i;
  }
  EXPECT_EQ(i, want.size());
}

struct Case {
  const char* name;
  float minLife, maxLife;  // lifetimes drawn in this range (equal: they die in birth order)
  int maxBurst;            // up to this many born per frame
  bool gravity;
  float g;
  int clearAt;  // frame of a clear(), -1 for none
};

class ParticleBufferTest : public ::testing::TestWithParam<Case> {};

// Random births, lifetimes, velocities and frame times (some frames frozen at dt 0): the buffer
// holds exactly the particles, bit for bit and in the order, that the plain step leaves.
TEST_P(ParticleBufferTest, MatchesThePlainStepBitForBit) {
  const Case c = GetParam();
  Random r(99);
  ParticleBuffer b;
  std::vector<Particle> want;
  for (int f = 0; f < 400; ++f) {
    if (f == c.clearAt) {
      b.clear();
      want.clear();
    }
    const int born = r.range(0, c.maxBurst + 1);
    for (int k = 0; k < born; ++k) {
      Particle p;
      p.position = {r.range(-5.f, 5.f), r.range(-5.f, 5.f), r.range(-5.f, 5.f)};
      p.velocity = {r.range(-3.f, 3.f), k % 7 == 0 ? -0.f : r.range(-3.f, 3.f), r.range(-3.f, 3.f)};
      p.lifetime = r.range(c.minLife, c.maxLife);
      p.size = r.value();
      p.color = {r.value(), r.value(), r.value(), r.value()};
      b.push(p);
      want.push_back(p);
    }
    const float dt = f % 37 == 0 ? 0.f : r.range(0.005f, 0.05f);
    b.advance(dt, c.gravity, c.g);
    plainAdvance(want, dt, c.gravity, c.g);
    expectSame(b, want, f);
    if (::testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, ParticleBufferTest,
                         ::testing::Values(Case{"BirthOrderDeaths", 1, 1, 6, true, 9.81f, -1},
                                           Case{"ScatteredDeaths", 0.05f, 2, 9, false, 0, -1},
                                           Case{"BigBurstsShortLives", 0.01f, 0.3f, 60, true, -4, -1},
                                           Case{"ZeroGravityKeepsNegativeZero", 0.2f, 1, 5, true, 0, -1},
                                           Case{"ClearedAndRefilled", 0.1f, 3, 12, true, 2, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleBuffer, EmptiesWhenAllDieAndFrontIsTheOldest) {
  ParticleBuffer b;
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.begin(), b.end());
  for (int i = 0; i < 3; ++i) {
    Particle p;
    p.lifetime = 0.1f * float(i + 1);
    p.size = float(i);
    b.push(p);
  }
  EXPECT_EQ(b.front().size, 0);
  b.advance(0.15f, false, 0);  // the first dies
  EXPECT_EQ(b.size(), 2u);
  EXPECT_EQ(b.front().size, 1);
  b.advance(1, false, 0);
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.begin(), b.end());
}

}  // namespace
}  // namespace eng
