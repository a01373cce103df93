/*
 * Turns the bytes of a sound file into 16-bit samples, or into a length in seconds. The decode
 * method walks the RIFF chunks, takes the sample layout from 'fmt ' and converts the 'data' chunk
 * to floats, which resample then brings to the engine's rate. The oggLength method decodes no
 * audio: it divides the position in the last page by the rate in the first. Nothing is kept
 * between calls, and problems come back as an Error.
 */
#include "engine/audio/wav_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"

namespace eng {

namespace {
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift; as a plain int, a top byte of 128 or more
// would be shifted into the sign bit.
uint32_t u32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t u64(const uint8_t* p) { return uint64_t(u32(p)) | (uint64_t(u32(p + 4)) << 32); }

Error at(const std::string& file, size_t offset, const std::string& what) {
  return Error{file + ": byte " + std::to_string(offset) + ": " + what};
}

// Full scale is lopsided: -1.0 gives exactly -32768, but 1.0 gives 32768 and is clamped to 32767.
// The clamp must come before the narrowing cast, which would wrap.
int16_t toInt16(float v) { return int16_t(std::clamp(std::lround(double(v) * 32768.0), -32768l, 32767l)); }
}  // namespace

// Needs channels above 0, since the sample count is divided by it.
std::vector<int16_t> WavDecoder::resample(const std::vector<float>& in, int channels, int rate) {
  std::vector<int16_t> out;
  const size_t frames = in.size() / size_t(channels);
  if (rate == AudioClip::kSampleRate) {
    out.reserve(in.size());
    for (float v : in) out.push_back(toInt16(v));
    return out;
  }
  // Linear interpolation is plenty for effects; the game's sounds are short.
  const double step = double(rate) / AudioClip::kSampleRate;
  // At 22050 Hz the step is 0.5, so 100 frames become 200, and output frame 3 reads position 1.5,
  // halfway between input frames 1 and 2. Empty input gives 0 frames, so the loop never computes
  // frames - 1 on zero.
  const size_t outFrames = frames == 0 ? 0 : size_t(double(frames) / step);
  out.reserve(outFrames * size_t(channels));
  for (size_t f = 0; f < outFrames; ++f) {
    double src = double(f) * step;
    size_t i = std::min(size_t(src), frames - 1);
    // The last frame has no right neighbour, so j stays on i and the tail holds its value instead
    // of reading past the end.
    size_t j = std::min(i + 1, frames - 1);
    float u = float(src - double(i));
    for (int c = 0; c < channels; ++c) {
      float a = in[i * size_t(channels) + size_t(c)], b = in[j * size_t(channels) + size_t(c)];
      out.push_back(toInt16(a + (b - a) * u));
    }
  }
  return out;
}

Result<DecodedPcm> WavDecoder::decode(const uint8_t* data, size_t size, const std::string& file) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Error{file + ": not a RIFF WAVE file"};
  bool haveFmt = false;
  int format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  // A chunk starts with 8 bytes, its id and its length. The condition keeps body within size, so
  // size - body below cannot wrap.
  while (pos + 8 <= size) {
    const uint8_t* h = data + pos;
    const std::string id(reinterpret_cast<const char*>(h), 4);
    const size_t body = pos + 8;
    size_t len = u32(h + 4);
    if (id == "fmt ") {
      if (len < 16 || body + len > size) return at(file, pos, "the 'fmt ' chunk is cut short");
      const uint8_t* f = data + body;
      format = u16(f);
      channels = u16(f + 2);
      rate = u32(f + 4);
      blockAlign = u16(f + 12);
      bits = u16(f + 14);
      // The extensible header keeps the real format code in the first two bytes of its sub-format
      // field, 24 bytes in.
      if (format == 0xFFFE) {
        if (len < 40) return at(file, body, "the extensible format header is cut short");
        format = u16(f + 24);
      }
      if (format != 1 && format != 3)
        return at(file, body, "sample format " + std::to_string(format) + " is not supported (PCM or float expected)");
      if (channels != 1 && channels != 2)
        return at(file, body + 2, std::to_string(channels) + " channels (mono or stereo expected)");
      if (rate < 1000 || rate > 384000)
        return at(file, body + 4, "sample rate " + std::to_string(rate) + " Hz is out of range");
      const bool okBits =
          format == 1 ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
      if (!okBits) return at(file, body + 14, std::to_string(bits) + " bits per sample is not supported");
      // For 16-bit stereo this expects 2 * 16 / 8 = 4. The conversion below relies on samples
      // packed without gaps.
      if (blockAlign != channels * bits / 8)
        return at(file, body + 12, "the block size does not match the sample size");
      haveFmt = true;
    } else if (id == "data") {
      // Without a format, bits and channels are still 0 and the divisions below would divide by
      // zero.
      if (!haveFmt) return at(file, pos, "the 'data' chunk comes before the 'fmt ' chunk");
      // A writer that could not seek leaves the size open; take what the file holds.
      len = std::min(len, size - body);
      const size_t bytesPer = size_t(bits / 8);
      // Rounds down to whole frames: 10 bytes of 16-bit stereo give 10 / 2 / 2 * 2 = 4 samples,
      // and the last 2 bytes are dropped.
      const size_t count = len / bytesPer / size_t(channels) * size_t(channels);
      // The length in seconds decides the decoded size (a slow rate multiplies it), so it is
      // checked before anything is allocated.
      const double seconds = double(count / size_t(channels)) / double(rate);
      if (seconds > kMaxSeconds)
        return at(file, pos,
                  "the sound lasts " + std::to_string(int64_t(seconds)) + " s; sounds are at most " +
                      std::to_string(kMaxSeconds) + " s");
      std::vector<float> pcm(count);
      const uint8_t* s = data + body;
      for (size_t i = 0; i < count; ++i, s += bytesPer) {
        float v = 0;
        if (format == 3) {
          if (bits == 32) {
            float x;
            std::memcpy(&x, s, 4);
            v = x;
          } else {
            double x;
            std::memcpy(&x, s, 8);
            v = float(x);
          }
          // NaN and infinity become silence, because lround has no usable result for them.
          if (!std::isfinite(v)) v = 0;
        } else if (bits == 8) {
          // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1 and 255 gives about
          // 0.992.
          v = (float(s[0]) - 128.f) / 128.f;
        } else if (bits == 16) {
          v = float(int16_t(u16(s))) / 32768.f;
        } else if (bits == 24) {
          // The three bytes go into the top of the word so that the shift back down copies the
          // sign: FF FF FF becomes FFFFFF00, then -1.
          int32_t x = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
          v = float(x) / 8388608.f;
        } else {
          v = float(double(int32_t(u32(s))) / 2147483648.0);
        }
        pcm[i] = v;
      }
      DecodedPcm out;
      out.channels = channels;
      out.samples = resample(pcm, channels, int(rate));
      return out;
    }
    if (len > size - body) break;
    // Chunks are padded to an even length, so a body of 5 bytes moves on by 6.
    pos = body + len + (len & 1);
  }
  return haveFmt ? Error{file + ": no 'data' chunk"} : Error{file + ": no 'fmt ' chunk"};
}

Result<float> WavDecoder::oggLength(const uint8_t* data, size_t size, const std::string& file) {
  // First page: 27-byte header, segment table, then the identification packet.
  if (size < 28 || std::memcmp(data, "OggS", 4) != 0) return Error{file + ": not an Ogg file"};
  const size_t segments = data[26];
  // The segment table has one byte per segment, so with a single segment the packet starts at byte
  // 28.
  const size_t packet = 27 + segments;
  if (packet + 16 > size || data[packet] != 1 || std::memcmp(data + packet + 1, "vorbis", 6) != 0)
    return at(file, packet, "no Vorbis identification header");
  const uint32_t rate = u32(data + packet + 12);
  if (rate == 0) return at(file, packet + 12, "sample rate 0");
  // Searches backwards from the last place where a 27-byte page header fits, which keeps the
  // position field inside the buffer. The exit test sits in the body because an unsigned p cannot
  // go below 0.
  for (size_t p = size >= 27 ? size - 27 : 0;; --p) {
    if (std::memcmp(data + p, "OggS", 4) == 0) {
      const uint64_t granule = u64(data + p + 6);
      // The position counts samples per channel up to the end of the page: 441000 at 44100 Hz is
      // 10 seconds.
      return float(double(granule) / rate);
    }
    if (p == 0) break;
  }
  return Error{file + ": no Ogg page"};
}

}  // namespace eng
