/*
 * Plays silent clips through AudioSource and Audio and checks the result in the record that
 * NullMixer keeps of its channels, so no sound device is needed. Time moves only when a test steps
 * the world, which makes the end of a clip exact enough to test from both sides. The mixer and the
 * global pause belong to Audio, not to a source, so a test that changes them also affects its
 * other sources.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;

// A clip of `seconds` of silence, named for the mixer's call log.
std::shared_ptr<AudioClip> clipOf(float seconds, const std::string& name = "clip") {
  // A vector made from a count alone is filled with zeros, which is the silence.
  return AudioClip::fromSamples(name, 1, std::vector<int16_t>(size_t(seconds * AudioClip::kSampleRate)));
}

Asset<AudioClip> asset(float seconds, const std::string& name = "clip") { return {name, clipOf(seconds, name)}; }

struct AudioTest : eng::test::World {
  // Audio::nullMixer returns a pointer, and this follows it unchecked: use it only while a null
  // mixer is in place.
  NullMixer& mixer() { return *Audio::nullMixer(); }
  AudioSource& source(float seconds, bool playOnAwake = false) {
    auto& s = makeWith<AudioSource>("Speaker");
    s.playOnAwake = playOnAwake;
    s.clip = asset(seconds);
    return s;
  }
};

TEST_F(AudioTest, PlaysForTheClipLengthInRealTime) {
  AudioSource& s = source(0.5f);
  s.play();
  EXPECT_TRUE(s.isPlaying());
  ASSERT_EQ(mixer().channels.size(), 1u);
  world.time().timeScale = 0;  // game time frozen: sound is not
  stepSeconds(0.45f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.45f, 1e-3);
  stepSeconds(0.1f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(mixer().channels.empty());
  // Pitch 2 halves the time it takes.
  s.pitch = 2;
  s.play();
  // 0.5 s at pitch 2 lasts 0.25 s, so it still plays at 0.2 s and is over at 0.3 s.
  stepSeconds(0.2f);
  EXPECT_TRUE(s.isPlaying());
  stepSeconds(0.1f);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, LoopWrapsAndStopEndsEverything) {
  AudioSource& s = source(0.5f);
  s.loop = true;
  s.play();
  s.playOneShot(clipOf(2.f, "shot"), 0.5f);
  stepSeconds(1.25f);
  EXPECT_TRUE(s.isPlaying());
  // 1.25 s is two full rounds of 0.5 s and 0.25 s of the third.
  EXPECT_NEAR(s.time(), 0.25f, 1e-3);
  EXPECT_EQ(mixer().channels.size(), 2u);
  // Channels are ordered by number, and later sounds get higher ones: the loop comes first and the
  // one-shot last.
  EXPECT_TRUE(mixer().channels.begin()->second.voice.loop);
  EXPECT_FLOAT_EQ(std::prev(mixer().channels.end())->second.voice.volume, 0.5f);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(mixer().channels.empty());
}

TEST_F(AudioTest, OneShotsKeepTheSourcePlayingUntilTheyEnd) {
  AudioSource& s = source(0.1f);
  s.playOneShot(s.clip);
  s.playOneShot(clipOf(0.3f));
  EXPECT_TRUE(s.isPlaying());
  // After 0.2 s the 0.1 s shot is over and the 0.3 s one is not. Its channel is gone, but plays,
  // checked at the end, still counts both.
  stepSeconds(0.2f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(mixer().channels.size(), 1u);
  stepSeconds(0.15f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(mixer().plays, 2);
}

TEST_F(AudioTest, GlobalPauseHoldsSourcesAndResumes) {
  AudioSource& s = source(0.5f);
  s.play();
  stepSeconds(0.2f);
  Audio::setPaused(true);
  EXPECT_TRUE(mixer().allPaused);
  stepSeconds(3);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.2f, 1e-3);
  // A sound started under the pause waits with the rest.
  AudioSource& late = source(0.1f);
  late.play();
  stepSeconds(1);
  EXPECT_TRUE(late.isPlaying());
  EXPECT_FALSE(mixer().audible(mixer().channels.rbegin()->first));
  Audio::setPaused(false);
  // s goes on from 0.2 s to 0.45 s of its 0.5 s, while the 0.1 s sound that waited starts and ends
  // within this step.
  stepSeconds(0.25f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(late.isPlaying());
  stepSeconds(0.1f);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, SourcePauseAndUnpause) {
  AudioSource& s = source(0.5f);
  s.play();
  stepSeconds(0.1f);
  s.pause();
  // A source paused on its own reports that it is not playing, unlike one held by the global
  // pause. It keeps its channel and its place.
  EXPECT_FALSE(s.isPlaying());
  int channel = mixer().channels.begin()->first;
  EXPECT_FALSE(mixer().audible(channel));
  // The global pause lifting does not wake a source paused on its own.
  Audio::setPaused(true);
  Audio::setPaused(false);
  EXPECT_FALSE(mixer().audible(channel));
  stepSeconds(1);
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.1f, 1e-3);
  EXPECT_TRUE(mixer().audible(channel));
}

TEST_F(AudioTest, EnableDisableFollowPlayOnAwake) {
  auto& go = make("Background_SFX");
  // Switched off before the source is added, so the clip and loop can be set before anything
  // starts. playOnAwake is left at its default, which is on.
  go.setActive(false);
  auto* s = go.addComponent<AudioSource>();
  s->clip = asset(5);
  s->loop = true;
  EXPECT_FALSE(s->isPlaying());
  go.setActive(true);  // the level's music object is shown: the music starts
  EXPECT_TRUE(s->isPlaying());
  step(10);
  go.setActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(mixer().channels.empty());
  // A disabled source ignores play and one-shots.
  go.setActive(true);
  s->setEnabled(false);
  s->play();
  s->playOneShot(clipOf(1));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(mixer().channels.empty());
}

TEST_F(AudioTest, VolumeMuteAndPitchChangesReachTheMixer) {
  AudioSource& s = source(2);
  s.volume = 0.5f;
  s.play();
  int channel = mixer().channels.begin()->first;
  EXPECT_FLOAT_EQ(mixer().channels[channel].voice.volume, 0.5f);
  s.mute = true;
  s.pitch = 1.5f;
  // Volume, mute and pitch are plain fields; the mixer gets their new values on the next step.
  step();
  EXPECT_FLOAT_EQ(mixer().channels[channel].voice.volume, 0.f);
  EXPECT_FLOAT_EQ(mixer().channels[channel].voice.pitch, 1.5f);
  EXPECT_TRUE(s.isPlaying());  // muted sounds keep time
}

TEST_F(AudioTest, PlayClipAtPointRemovesItsObjectWhenDone) {
  AudioSource* s = Audio::playClipAtPoint(world, asset(0.2f, "boom"), {1, 2, 3}, 0.7f);
  ASSERT_NE(s, nullptr);
  // Turns false once the object is destroyed. The bare pointer s gives no such sign and must not
  // be used after that.
  Ref<GameObject> go = &s->gameObject();
  EXPECT_EQ(go->transform().position(), Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(mixer().channels.begin()->second.voice.volume, 0.7f);
  stepSeconds(0.15f);
  EXPECT_TRUE(go);
  stepSeconds(0.1f);
  EXPECT_FALSE(go);
  EXPECT_EQ(Audio::playClipAtPoint(world, Asset<AudioClip>{}, {}, 1), nullptr);
}

// A mixer that has no device.
struct NoDevice : NullMixer {
  Status open() override { return Error{"no audio output"}; }
};
// Opens as NullMixer does and keeps the same record, so the test can look into its channels.
struct Device : NullMixer {
  std::string name() const override { return "device"; }
};

TEST_F(AudioTest, MissingDeviceFallsBackToNullWithOneLine) {
  EXPECT_FALSE(Audio::setMixer(std::make_unique<NoDevice>()));
  EXPECT_TRUE(logged("Audio: no sound device (no audio output); playing without sound"));
  EXPECT_NE(Audio::nullMixer(), nullptr);
  // Replacing the mixer mid-sound carries the sound over to the new device.
  AudioSource& s = source(1);
  s.play();
  stepSeconds(0.5f);
  ASSERT_TRUE(Audio::setMixer(std::make_unique<Device>()));
  step();
  auto* dev = dynamic_cast<Device*>(&Audio::mixer());
  ASSERT_NE(dev, nullptr);
  ASSERT_EQ(dev->channels.size(), 1u);
  // The sound goes on from the place it had reached instead of starting over.
  EXPECT_NEAR(dev->channels.begin()->second.voice.startSeconds, 0.5f, 0.02f);
  Audio::setMixer(std::make_unique<NullMixer>());
  // Counted after all three mixer changes: only the failed one may write to the log.
  EXPECT_EQ(Log::lines().size(), 1u);
}

}  // namespace
