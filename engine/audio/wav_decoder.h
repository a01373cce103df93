// Reads RIFF WAVE files (integer PCM of 8 to 32 bits, or 32/64-bit float; mono or stereo; any
// rate) into 44100 Hz 16-bit samples. Used by AudioClip::load; every check names the byte
// offset of the bad part, and no chunk size is trusted beyond the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// Decoded PCM, interleaved, at AudioClip::kSampleRate.
struct DecodedPcm {
  int channels = 1;
  std::vector<int16_t> samples;
};

/// RIFF WAVE reader.
class WavDecoder {
 public:
  /// Longest sound decoded, in seconds: the game's longest music loop is far shorter, and a
  /// longer one would take hundreds of MB once converted.
  static constexpr int kMaxSeconds = 600;

  /// Decodes `size` bytes of a WAV file; errors start with `fileName`.
  static Result<DecodedPcm> decode(const uint8_t* data, size_t size, const std::string& fileName);
  /// Converts float samples (interleaved, -1..1) at `rate` to 16-bit samples at 44100 Hz.
  static std::vector<int16_t> resample(const std::vector<float>& in, int channels, int rate);
  /// Seconds of an Ogg Vorbis stream, from its identification header and last page.
  static Result<float> oggLength(const uint8_t* data, size_t size, const std::string& fileName);
};

}  // namespace eng
