// Process-wide audio switches: the mixer in use (null until the platform installs a device
// backend), the global pause that the level flow uses behind menus and panels, the master
// volume, and playing a clip at a point. Game code calls Audio::setPaused and
// Audio::playClipAtPoint; the program calls Audio::setMixer once at start.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/math.h"

namespace eng {

class World;
class AudioSource;

/// Static audio services.
class Audio {
 public:
  /// Opens `mixer` and uses it; when it cannot open, writes one log line and keeps (or
  /// falls back to) the null mixer. Returns true when `mixer` is in use.
  static bool setMixer(std::unique_ptr<Mixer> mixer);
  static Mixer& mixer();
  /// Stops and closes the device mixer and returns to the null one (at program exit).
  static void closeMixer();
  /// The mixer in use when it is the null one (tests read its records), else nullptr.
  static NullMixer* nullMixer();
  /// Rises every time the mixer is replaced, so stale channel ids are never sent.
  static uint32_t mixerGeneration();

  /// Global pause: every source stops advancing and is held by the mixer until unpaused.
  static void setPaused(bool paused);
  static bool isPaused();
  /// Master volume, 0..1.
  static void setVolume(float volume);
  static float volume();
  /// Volume of the sources marked as music, and of every other source (the options screen's
  /// two sliders), 0..1 each, applied on top of the source's own volume.
  static void setMusicVolume(float volume);
  static float musicVolume();
  static void setEffectsVolume(float volume);
  static float effectsVolume();

  /// Plays `clip` once from a temporary object at `position`, removed when it ends; it is
  /// positional (spatialBlend 1), heard from where it happens.
  /// Returns the source, or nullptr for an empty clip.
  static AudioSource* playClipAtPoint(World& world, const Asset<AudioClip>& clip, Vec3 position, float volume = 1);
  static AudioSource* playClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, Vec3 position, float volume = 1);
};

}  // namespace eng
