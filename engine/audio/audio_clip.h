// A sound: PCM samples at 44100 Hz, mono or stereo, interleaved 16-bit. Clips come from WAV
// files (read here), OGG files (decoded by the mixer backend when it can, else known only by
// their length), or JSON descriptions that generate tones, noise bursts and sweeps at load
// time, so the game has sound without shipped recordings. Scene fields of type
// Asset<AudioClip> load through the registered asset loader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/result.h"

namespace eng {

/// Shared, read-only sound data.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  /// Loads a clip from an asset path: *.wav, *.ogg or a *.json description.
  static Result<std::shared_ptr<AudioClip>> load(const std::string& path);
  /// A clip from interleaved samples (channels 1 or 2).
  static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels, std::vector<int16_t> samples);
  /// Registers the Asset<AudioClip> loader (also done when the program starts).
  static void registerLoader();

  std::string name;              ///< asset path or generated name
  std::string filePath;          ///< file it came from, for backends that decode it themselves
  int channels = 1;              ///< 1 (mono) or 2 (stereo)
  std::vector<int16_t> samples;  ///< interleaved, kSampleRate frames per second

  /// Frames (samples per channel).
  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  /// Seconds of one pass at pitch 1.
  float length() const { return samples.empty() ? declaredLength : float(frames()) / float(kSampleRate); }
  /// Length of a clip whose samples the engine does not hold (an OGG left to the backend).
  float declaredLength = 0;
};

}  // namespace eng
