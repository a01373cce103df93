/*
 * Plays one main clip and overlapping one-shots on mixer channels, while each voice's own clock
 * decides when it wraps or ends. Starting a voice sends its volume, pitch and pan; after that,
 * each advance() sends only the values that changed. A channel id is valid only for the mixer
 * generation that issued it, so every voice records that generation. A channel of 0 or below
 * receives no mixer calls, yet the voice's clock still runs.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace eng {

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("music", &AudioSource::music)
      .field("pitch", &AudioSource::pitch)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .method("pause", &AudioSource::pause)
      .method("unPause", &AudioSource::unPause);
}

void AudioSource::enlist() {
  // The flag keeps repeated calls from play() and playOneShot() from listing the source twice,
  // which would advance its clocks twice per frame.
  if (enlisted_ || world().isContainer()) return;
  enlisted_ = true;
  AudioSystem::of(world()).add(*this);
}

void AudioSource::awake() { enlist(); }

AudioSource::~AudioSource() {
  end(main_);
  for (Voice& v : shots_) end(v);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

// Feeds both the mixer and the clock in advance(), so the two run at the same rate. At 0 the clock
// stands still.
float AudioSource::effectivePitch() const { return clamp(pitch, 0.f, 3.f); }

float AudioSource::channelVolume(const Voice& v) const {
  if (mute) return 0.f;
  // With volume 0.5, scale 1 and an effects volume of 0.4 the result is 0.2. One-shot scales have
  // no upper bound, so the result can exceed 1.
  return clamp01(volume) * v.volumeScale * (music ? Audio::musicVolume() : Audio::effectsVolume());
}

SpatialGain AudioSource::spatial() {
  if (spatialBlend <= 0 || world().isContainer()) return {};
  const AudioSystem::Listener& l = AudioSystem::of(world()).listener();
  if (!l.found) return {};
  return SpatialGain::at(l.position, l.right, transform().position(), minDistance, maxDistance, spatialBlend);
}

// Takes the clip by value, so sync() and setTime() can pass the voice's own clip to restart it at
// another point.
void AudioSource::start(Voice& v, std::shared_ptr<AudioClip> c, float at) {
  end(v);
  v.clip = std::move(c);
  v.time = at;
  const SpatialGain g = spatial();
  v.sentVolume = channelVolume(v) * g.volume;
  v.sentPitch = effectivePitch();
  v.sentLeft = g.left, v.sentRight = g.right;
  // Only the main voice can loop; a one-shot is always sent as a single pass.
  MixerVoice mv{v.sentVolume, v.sentPitch, &v == &main_ && loop, at, g.left, g.right};
  v.channel = Audio::mixer().play(*v.clip, mv);
  v.generation = Audio::mixerGeneration();
  v.playing = true;
  // A voice started while the source is paused, for instance by setTime(), has to be held at once,
  // or it would sound while its clock stands still.
  if (paused_ && v.channel > 0) Audio::mixer().pause(v.channel);
}

void AudioSource::end(Voice& v) {
  // After a mixer change the same id could belong to another sound, so only a channel of the
  // current generation is stopped. A second call finds playing false and leaves the mixer alone.
  if (v.playing && v.channel > 0 && v.generation == Audio::mixerGeneration()) Audio::mixer().stop(v.channel);
  v.playing = false;
  v.channel = 0;
}

void AudioSource::sync(Voice& v) {
  if (v.generation != Audio::mixerGeneration()) {
    // The device changed under us: carry on from the same point on the new one.
    v.playing = false;
    start(v, v.clip, v.time);
    return;
  }
  const SpatialGain g = spatial();
  const float vol = channelVolume(v) * g.volume;
  if (vol != v.sentVolume && v.channel > 0) Audio::mixer().setVolume(v.channel, vol);
  v.sentVolume = vol;
  if ((g.left != v.sentLeft || g.right != v.sentRight) && v.channel > 0) Audio::mixer().setPan(v.channel, g.left, g.right);
  v.sentLeft = g.left, v.sentRight = g.right;
  const float p = effectivePitch();
  if (p != v.sentPitch && v.channel > 0) Audio::mixer().setPitch(v.channel, p);
  v.sentPitch = p;
}

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled() || world().isContainer()) return;
  enlist();
  paused_ = false;
  main_.volumeScale = 1;
  start(main_, clip.ptr, 0);
}

void AudioSource::stop() {
  end(main_);
  main_.time = 0;
  for (Voice& v : shots_) end(v);
  shots_.clear();
  paused_ = false;
}

void AudioSource::pause() {
  if (paused_) return;
  paused_ = true;
  // The main voice may be idle, so its flag is tested. Voices in shots_ are always playing,
  // because advance() erases them as they end.
  if (main_.playing && main_.channel > 0) Audio::mixer().pause(main_.channel);
  for (Voice& v : shots_)
    if (v.channel > 0) Audio::mixer().pause(v.channel);
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  if (main_.playing && main_.channel > 0) Audio::mixer().resume(main_.channel);
  for (Voice& v : shots_)
    if (v.channel > 0) Audio::mixer().resume(v.channel);
}

void AudioSource::playOneShot(const Asset<AudioClip>& c, float volumeScale) { playOneShot(c.ptr, volumeScale); }

void AudioSource::playOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!c || !isActiveAndEnabled() || world().isContainer()) return;
  enlist();
  shots_.emplace_back();
  Voice& v = shots_.back();
  v.volumeScale = std::max(0.f, volumeScale);
  start(v, std::move(c), 0);
}

bool AudioSource::isPlaying() const { return !paused_ && (main_.playing || !shots_.empty()); }

void AudioSource::setTime(float seconds) {
  // There is no clip to seek in until play() has run once, since start() is what fills main_.clip.
  if (!main_.clip) return;
  seconds = clamp(seconds, 0.f, main_.clip->length());
  if (main_.playing)
    start(main_, main_.clip, seconds);
  else
    main_.time = seconds;
}

void AudioSource::advance(float dt) {
  if (paused_) return;
  // Clip time, not real time: 0.02 s at pitch 2 moves the clock by 0.04 s.
  const float step = dt * effectivePitch();
  if (main_.playing) {
    // Runs before the clock moves, so a restart on a new mixer continues from the last time
    // reached.
    sync(main_);
    main_.time += step;
    const float len = main_.clip->length();
    if (main_.time >= len) {
      // A looping clip of zero length ends like any other, which also keeps fmod from dividing by
      // zero.
      if (loop && len > 0) {
        // Carries the overshoot into the next pass: time 2.3 in a 2 s clip becomes 0.3.
        main_.time = std::fmod(main_.time, len);
      } else {
        end(main_);
        main_.time = 0;
      }
    }
  }
  // The index moves on only when nothing is erased, because erasing shifts the next voice into
  // slot i.
  for (size_t i = 0; i < shots_.size();) {
    Voice& v = shots_[i];
    sync(v);
    v.time += step;
    if (v.time >= v.clip->length()) {
      // Must come before the erase, since destroying a Voice does not stop its channel.
      end(v);
      shots_.erase(shots_.begin() + long(i));
    } else {
      ++i;
    }
  }
}

ENG_REGISTER(AudioSource);

}  // namespace eng
