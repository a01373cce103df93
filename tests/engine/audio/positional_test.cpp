// Positional sound: the gains by distance and side, and sources that follow the listener on
// the main camera as either moves; flat sources and scenes without a camera are unchanged.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/spatial_gain.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/world_fixture.h"

namespace eng {
namespace {

TEST(SpatialGain, FallsWithDistanceAndLeansToTheSideItComesFrom) {
  // Listener at the origin looking along +z (right is +x); full volume within 5 m, silent at 100.
  const struct {
    Vec3 at;
    float blend, volume, left, right;
  } cases[] = {
      {{0, 0, 3}, 1, 1, 1, 1},                // ahead, inside minDistance
      {{0, 0, 10}, 1, 0.5f, 1, 1},            // twice minDistance: half
      {{0, 0, 50}, 1, 0.1f, 1, 1},            // ten times
      {{0, 0, 90}, 1, (5.f / 90) * 0.5f, 1, 1},  // halfway through the last fifth's fade
      {{0, 0, 100}, 1, 0, 1, 1},              // at maxDistance: silent
      {{0, 0, 400}, 1, 0, 1, 1},
      {{10, 0, 0}, 1, 0.5f, 0, 1},            // hard right
      {{-10, 0, 0}, 1, 0.5f, 1, 0},           // hard left
      {{5, 0, 5}, 1, 5 / std::sqrt(50.f), 1 - std::sqrt(0.5f), 1},  // 45 degrees right
      {{0, 0, -10}, 1, 0.5f, 1, 1},           // behind: centred
      {{10, 0, 0}, 0, 1, 1, 1},               // blend 0: flat
      {{10, 0, 0}, 0.5f, 0.75f, 0.5f, 1},     // half way between flat and positional
      {{0, 0, 0}, 1, 1, 1, 1},                // on the listener
  };
  for (const auto& c : cases) {
    SpatialGain g = SpatialGain::at({0, 0, 0}, {1, 0, 0}, c.at, 5, 100, c.blend);
    SCOPED_TRACE(testing::Message() << "at " << c.at.x << "," << c.at.z << " blend " << c.blend);
    EXPECT_NEAR(g.volume, c.volume, 1e-4f);
    EXPECT_NEAR(g.left, c.left, 1e-4f);
    EXPECT_NEAR(g.right, c.right, 1e-4f);
  }
  // Designer data that makes no sense gives numbers, never NaN.
  for (SpatialGain g : {SpatialGain::at({0, 0, 0}, {0, 0, 0}, {3, 0, 0}, -1, -5, 1),
                        SpatialGain::at({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, NAN, NAN, NAN),
                        SpatialGain::at({0, 0, 0}, {1, 0, 0}, {INFINITY, 0, 0}, 5, 100, 1)}) {
    EXPECT_TRUE(std::isfinite(g.volume) && std::isfinite(g.left) && std::isfinite(g.right));
    EXPECT_GE(g.volume, 0);
    EXPECT_LE(g.volume, 1);
  }
}

class Positional : public test::World {
 protected:
  NullMixer::Channel& channel(const AudioSource&) { return Audio::nullMixer()->channels.rbegin()->second; }
  AudioSource& speaker(Vec3 at, float blend) {
    auto& s = makeWith<AudioSource>("Engine", at);
    s.playOnAwake = false;
    s.loop = true;
    s.clip = {"engine", AudioClip::fromSamples("engine", 1, std::vector<int16_t>(4410))};
    s.spatialBlend = blend;
    s.minDistance = 5, s.maxDistance = 100;
    return s;
  }
};

TEST_F(Positional, SourcesFollowTheCameraAndTheirOwnMoves) {
  GameObject& cam = make("Main Camera");
  cam.tag = "MainCamera";
  AudioSource& engine = speaker({0, 0, 10}, 1);
  engine.play();
  NullMixer::Channel& ch = channel(engine);
  EXPECT_NEAR(ch.voice.volume, 0.5f, 1e-4f) << "heard from 10 m at once";
  // The engine drives off to the right; the camera then turns to face it.
  engine.transform().setPosition({20, 0, 0});
  step();
  EXPECT_NEAR(ch.voice.volume, 0.25f, 1e-4f);
  EXPECT_EQ(ch.voice.left, 0);
  EXPECT_EQ(ch.voice.right, 1);
  cam.transform().setEulerAngles({0, 90, 0});
  cam.transform().setPosition({15, 0, 0});
  step();
  EXPECT_NEAR(ch.voice.volume, 1, 1e-4f);
  EXPECT_NEAR(ch.voice.left, 1, 1e-4f);
  EXPECT_NEAR(ch.voice.right, 1, 1e-4f);
  // A flat source next to it sounds the same wherever it is.
  AudioSource& music = speaker({500, 0, 0}, 0);
  music.play();
  EXPECT_EQ(channel(music).voice.volume, 1);
  EXPECT_EQ(channel(music).voice.left, 1);
}

TEST_F(Positional, WithoutAMainCameraEverythingPlaysFlatAndOneShotsAtAPointArePositional) {
  AudioSource& far = speaker({0, 0, 80}, 1);
  far.play();
  EXPECT_EQ(channel(far).voice.volume, 1) << "no listener: flat";
  GameObject& cam = make("Main Camera");
  cam.tag = "MainCamera";
  step();
  EXPECT_NEAR(channel(far).voice.volume, 5.f / 80, 1e-4f);
  AudioSource* boom = Audio::playClipAtPoint(world, AudioClip::fromSamples("boom", 1, std::vector<int16_t>(4410)),
                                             {-30, 0, 0});
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->spatialBlend, 1);
  EXPECT_EQ(channel(*boom).voice.left, 1);
  EXPECT_EQ(channel(*boom).voice.right, 0);
  EXPECT_LT(channel(*boom).voice.volume, 1);
}

}  // namespace
}  // namespace eng
