// A sound emitter on an object: one main clip (play, pause, stop, loop, time) plus any number
// of one-shots. It keeps its own clock in real (unscaled) time, advanced by the AudioSystem
// and held by the global pause, so isPlaying follows each clip's length the same way with
// or without a sound device. Disabling the source or its object stops it; enabling it with
// playOnAwake starts the clip again. A source with spatialBlend above 0 is heard from where
// its object stands: quieter with distance from the listener (the main camera) and panned
// toward its side (SpatialGain); at 0 it sounds the same everywhere.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/spatial_gain.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

/// Sound emitter component.
class AudioSource : public Component {
 public:
  Asset<AudioClip> clip;  ///< the main clip
  bool loop = false;
  float volume = 1;         ///< 0..1
  float pitch = 1;          ///< playback rate, 0..3 (2 = twice as fast, an octave up)
  bool playOnAwake = true;  ///< play the clip whenever the source becomes enabled
  bool mute = false;        ///< silent, but the clock runs
  bool music = false;       ///< scaled by the music volume (Audio::musicVolume) instead of the effects one
  float spatialBlend = 0;   ///< 0: flat, the same everywhere; 1: positional (distance and side), 0..1
  float minDistance = 5;    ///< metres within which a positional sound plays at full volume
  float maxDistance = 300;  ///< metres beyond which a positional sound is silent

  static void describe(Describe<AudioSource>& d);

  /// Starts the main clip from its beginning (restarts it when playing).
  void play();
  /// Stops the main clip and every one-shot.
  void stop();
  /// Holds the main clip and one-shots; unPause resumes them where they were.
  void pause();
  void unPause();
  /// Plays `c` once beside the main clip, at volume × volumeScale.
  void playOneShot(const Asset<AudioClip>& c, float volumeScale = 1);
  void playOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);
  /// True while the main clip or a one-shot plays (also while the global pause holds them;
  /// false once paused on its own).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  /// Seconds into the main clip.
  float time() const { return main_.time; }
  /// Moves the main clip to `seconds` (clamped to its length).
  void setTime(float seconds);

  /// Advances the clocks by `dt` seconds of real time (the AudioSystem calls this).
  void advance(float dt);
  /// Set by Audio::playClipAtPoint: the object is removed when the sound ends.
  bool removeWhenDone = false;

  AudioSource() = default;
  /// Silences its channels even when the World goes without callbacks.
  ~AudioSource() override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float time = 0;
    float volumeScale = 1;
    int channel = 0;
    uint32_t generation = 0;
    float sentVolume = -1, sentPitch = -1, sentLeft = 1, sentRight = 1;
    bool playing = false;
  };
  void start(Voice& v, std::shared_ptr<AudioClip> c, float at);
  void end(Voice& v);
  void sync(Voice& v);
  float effectivePitch() const;
  float channelVolume(const Voice& v) const;
  SpatialGain spatial();
  void enlist();

  Voice main_;
  std::vector<Voice> shots_;
  bool paused_ = false;
  bool enlisted_ = false;
};

}  // namespace eng
