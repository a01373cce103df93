// The storm and the sky: rain that rides over the camera, the thunder flash hopping between
// its places, the sun's flare pulsing, and the time-of-day record.
#include <gtest/gtest.h>

#include "ambience/lens_flare_control.h"
#include "ambience/rain_follow.h"
#include "ambience/thunder_control.h"
#include "ambience/time_cotrol.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "state/global_engine.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

using Weather = eng::test::World;

TEST_F(Weather, RainStaysFiftyMetresOverTheCameraAsItMoves) {
  eng::GameObject& cam = make("Main Camera", {3, 2, 1});
  cam.tag = "MainCamera";
  cam.addComponent<eng::Camera>();
  eng::GameObject& rain = make("Rain", {0, 0, 0});
  rain.addComponent<RainFollow>();
  step();
  // The height is the camera's 2 plus 50; x and z are taken over unchanged.
  EXPECT_TRUE(eng::approximately(rain.transform().position(), {3, 52, 1}));
  cam.transform().setPosition({-40, 10, 300});
  step();
  EXPECT_TRUE(eng::approximately(rain.transform().position(), {-40, 60, 300}));
  // Without a camera the rain stays where it is.
  eng::GameObject& lost = make("Lost rain", {1, 1, 1});
  // Switched off before the component is added, so the second rain object never has an active
  // camera to follow.
  cam.setActive(false);
  lost.addComponent<RainFollow>();
  step();
  EXPECT_TRUE(eng::approximately(lost.transform().position(), {1, 1, 1}));
}

// Builds a storm whose places lie at x = 10, 20, 30 and so on, so the x position alone tells which
// place the thunder is at. The storm itself starts at x = 0, which is none of them.
class Thunder : public eng::test::World {
 protected:
  ThunderControl& storm(int places) {
    eng::GameObject& g = make("Thunder", {0, 99, 0});
    for (int i = 0; i < places; ++i) poses.push_back(&make("Pose", {float(10 * (i + 1)), 60, 0}).transform());
    auto* t = g.addComponent<ThunderControl>();
    // Hands over the whole poses list, including places left from an earlier storm() call in the
    // same test.
    for (auto* p : poses) t->thunderPoses.push_back(p);
    return *t;
  }
  float x(ThunderControl& t) { return t.transform().position().x; }
  std::vector<eng::Transform*> poses;
};

TEST_F(Thunder, HopsEveryTenSecondsStartingAtTheSecondPlaceAndWraps) {
  ThunderControl& t = storm(3);
  eng::GameObject& speaker = t.gameObject();
  auto* sound = speaker.addComponent<eng::AudioSource>();
  sound->playOnAwake = false;
  sound->clip = {"thunder", eng::AudioClip::fromSamples("thunder", 1, std::vector<int16_t>(4410, 100))};
  // Stopping 0.1 s short of the first hop also places the later checks between hops, at 19.9 s,
  // 29.9 s and so on, where a frame of rounding cannot change the count.
  stepSeconds(9.9f);
  EXPECT_EQ(t.idx, 0);
  // Index 0 is only the starting value: the object has not been moved to the first place.
  EXPECT_EQ(x(t), 0) << "no hop before the interval";
  EXPECT_FALSE(sound->isPlaying());
  // (idx, x) after each further ten seconds: the first hop goes to index 1.
  const struct {
    int idx;
    float x;
  } hops[] = {{1, 20}, {2, 30}, {0, 10}, {1, 20}};
  int plays = eng::Audio::nullMixer()->plays;
  for (const auto& h : hops) {
    stepSeconds(10);
    EXPECT_EQ(t.idx, h.idx);
    EXPECT_EQ(x(t), h.x);
    // The expected count goes up by one per hop, so both a silent hop and a double play fail.
    EXPECT_EQ(eng::Audio::nullMixer()->plays, ++plays) << "each hop sounds the thunder";
  }
}

TEST_F(Thunder, OnePlaceStaysOnItAndNoPlacesNeitherMovesNorReadsPastTheList) {
  ThunderControl& one = storm(1);
  stepSeconds(10.1f);
  // With a single place the next index wraps straight back to 0, yet the hop still happens: x goes
  // from 0 to 10.
  EXPECT_EQ(one.idx, 0);
  EXPECT_EQ(x(one), 10);
  // Needed before storm(0), which would otherwise pass on the place made for the first storm.
  poses.clear();
  ThunderControl& none = storm(0);
  none.transform().setPosition({5, 5, 5});
  stepSeconds(25);
  EXPECT_EQ(none.idx, 0);
  EXPECT_TRUE(eng::approximately(none.transform().position(), {5, 5, 5}));
  EXPECT_GT(none.lastThunderTime, 19.f) << "the clock still runs";
}

TEST_F(Weather, FlarePulsesBetweenOneAndOnePointThreeFromAnyStart) {
  // (start brightness, first direction): below 1 and inside the band go up, above goes down.
  const struct {
    float start;
    float firstStep;
  } cases[] = {{0.5f, +1}, {1.1f, +1}, {1.3f, -1}, {2.0f, -1}};
  for (const auto& c : cases) {
    eng::GameObject& sun = make("Sun");
    auto* flare = sun.addComponent<eng::LensFlare>();
    flare->brightness = c.start;
    sun.addComponent<LensFlareControl>();
    step();
    // One frame changes the brightness by 0.5 / 60, about 0.0083, which is a rate of 0.5 a second.
    EXPECT_NEAR(flare->brightness - c.start, c.firstStep * 0.5f / 60, 1e-5f) << "from " << c.start;
    // The farthest start, 2.0, needs (2.0 - 1.3) / 0.5 = 1.4 s to come down to the band, and 0.5
    // needs 1 s to climb to it.
    stepSeconds(4);  // long enough to reach the band from 2.0
    // Both start outside the band on the wrong side, so the first reading replaces them.
    float lo = 9, hi = -9;
    int turns = 0;
    float last = flare->brightness, dir = 0;
    for (int i = 0; i < 60 * 6; ++i) {
      step();
      float d = flare->brightness - last;
      // A turn is a change of sign between two frame differences; dir is 0 on the first frame,
      // which has nothing to compare with.
      if (dir != 0 && (d > 0) != (dir > 0)) ++turns;
      dir = d, last = flare->brightness;
      lo = std::min(lo, last), hi = std::max(hi, last);
    }
    EXPECT_NEAR(lo, 1.0f, 0.02f) << "from " << c.start;
    EXPECT_NEAR(hi, 1.3f, 0.02f) << "from " << c.start;
    // The band is 0.3 wide, so one sweep takes 0.3 / 0.5 = 0.6 s and six seconds hold 10 turns.
    // The tolerance of 1 covers where in a sweep the count begins.
    EXPECT_NEAR(turns, 10, 1) << "a period of about 1.2 s over 6 s";
    // Removes this sun, with a step to let the removal take effect, before the next case makes its
    // own.
    world.destroy(sun);
    step();
  }
}

TEST_F(Weather, TimeOfDayFollowsTheSceneNumber) {
  // Scenes 1 to 4 have their own pair; 0 and 7 stand for numbers outside that range, which give 0
  // for both.
  const struct {
    int scene, time, weather;
  } cases[] = {{1, 12, 1}, {2, 17, 3}, {3, 19, 2}, {4, 3, 3}, {0, 0, 0}, {7, 0, 0}};
  // Made before the clocks, which are expected to hold a reference to the object of this name.
  make("Sky Dome (Mobile)");
  for (const auto& c : cases) {
    // Set before the component is made, because the results are read with no step in between.
    GlobalEngine::currentScene = c.scene;
    auto& t = makeWith<TimeCotrol>("Sky clock");
    EXPECT_EQ(t.time, c.time) << "scene " << c.scene;
    EXPECT_EQ(t.weather, c.weather) << "scene " << c.scene;
    ASSERT_TRUE(t.skyT);
    EXPECT_EQ(t.skyT->name, "Sky Dome (Mobile)");
  }
}

}  // namespace
}  // namespace game
