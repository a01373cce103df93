/*
 * Synthesizes clips from JSON: readVoice() checks a description and fills a Voice, render() adds
 * it to a mono float buffer, and generate() turns that buffer into a clip's 16-bit samples. The
 * voices of a mix share one buffer, so they sum, and the one that ends last sets the length.
 * Reading stops at the first error, which names the file and the JSON path of the bad value. Noise
 * comes from a seeded generator, so a description gives the same burst each time.
 */
#include "engine/audio/clip_generator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/audio/wav_decoder.h"
#include "engine/core/fmt.h"
#include "engine/core/reflect_json.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// One voice of a description, read and checked.
struct Voice {
  std::string kind = "tone";
  std::string waveform = "sine";
  std::string curve = "exponential";
  float seconds = 0.3f, frequency = 440, endFrequency = 440, volume = 0.8f;
  // With decay 0 and sustain 1 the level stays full between attack and release.
  float attack = 0.005f, decay = 0, sustain = 1, release = 0.05f;
  float lowpass = 0;  // Hz; 0 = none
  float delay = 0;    // seconds of silence before the voice (in mixes)
  uint32_t seed = 1;
};

struct Reader {
  // Held by reference, so the file name must outlive the Reader.
  const std::string& file;
  Error err(const std::string& ptr, const std::string& what) const { return Error{file + ": " + ptr + ": " + what}; }

  Status number(const Json& j, const char* key, const std::string& ptr, float& out, float lo, float hi) const {
    auto it = j.find(key);
    // Keys are optional: a missing one succeeds and leaves the default in `out`.
    if (it == j.end()) return {};
    if (!it->is_number()) return err(ptr + "/" + key, "expected a number, found " + detail::kindOf(*it));
    float v = it->get<float>();
    // Both bounds are allowed, and `out` is written only once the value has passed.
    if (!(v >= lo && v <= hi))
      return err(ptr + "/" + key, fmt("expected a value from {} to {}, found {}", lo, hi, it->dump()));
    out = v;
    return {};
  }
  Status choice(const Json& j, const char* key, const std::string& ptr, std::string& out,
                std::initializer_list<const char*> allowed) const {
    auto it = j.find(key);
    if (it == j.end()) return {};
    std::string list;
    for (const char* a : allowed) {
      if (it->is_string() && it->get<std::string>() == a) {
        out = a;
        return {};
      }
      // The list grows while comparing and is complete only when no name matched, which is the one
      // case that prints it.
      list += list.empty() ? a : std::string(", ") + a;
    }
    return err(ptr + "/" + key, "expected one of " + list + ", found " + it->dump());
  }
};

Status readVoice(const Reader& r, const Json& j, const std::string& ptr, Voice& v, bool inMix) {
  if (!j.is_object()) return r.err(ptr, "expected an object, found " + detail::kindOf(j));
  static const char* kKeys[] = {"generate", "waveform", "curve",    "seconds", "frequency", "endFrequency",
                                "volume",   "attack",   "decay",    "sustain", "release",   "lowpass",
                                "seed",     "delay",    "channels", "mix"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = std::find(std::begin(kKeys), std::end(kKeys), it.key()) != std::end(kKeys);
    // A voice inside a mix is rendered into the shared mono buffer, so the channel count belongs
    // to the top level alone.
    if (!known || (inMix && (it.key() == "channels" || it.key() == "mix")))
      return r.err(ptr + "/" + it.key(), "unknown key '" + it.key() + "'");
  }
  // Tested separately because choice() accepts a missing key and would leave the kind at "tone".
  if (!j.contains("generate")) return r.err(ptr + "/generate", "missing (tone, noise, sweep or silence)");
  if (Status s = r.choice(j, "generate", ptr, v.kind, {"tone", "noise", "sweep", "silence", "mix"}); !s) return s;
  if (v.kind == "mix" && inMix) return r.err(ptr + "/generate", "a mix cannot hold another mix");
  if (Status s = r.choice(j, "waveform", ptr, v.waveform, {"sine", "square", "triangle", "saw"}); !s) return s;
  if (Status s = r.choice(j, "curve", ptr, v.curve, {"linear", "exponential"}); !s) return s;
  if (Status s = r.number(j, "seconds", ptr, v.seconds, 0.001f, 60); !s) return s;
  if (Status s = r.number(j, "frequency", ptr, v.frequency, 1, 20000); !s) return s;
  // Has to sit between the two reads: a sweep that gives only a frequency of 200 then stays at 200
  // instead of gliding to the default 440.
  v.endFrequency = v.frequency;
  if (Status s = r.number(j, "endFrequency", ptr, v.endFrequency, 1, 20000); !s) return s;
  if (Status s = r.number(j, "volume", ptr, v.volume, 0, 1); !s) return s;
  if (Status s = r.number(j, "attack", ptr, v.attack, 0, 60); !s) return s;
  if (Status s = r.number(j, "decay", ptr, v.decay, 0, 60); !s) return s;
  if (Status s = r.number(j, "sustain", ptr, v.sustain, 0, 1); !s) return s;
  if (Status s = r.number(j, "release", ptr, v.release, 0, 60); !s) return s;
  if (Status s = r.number(j, "lowpass", ptr, v.lowpass, 0, 20000); !s) return s;
  if (Status s = r.number(j, "delay", ptr, v.delay, 0, 60); !s) return s;
  float seed = 1;
  if (Status s = r.number(j, "seed", ptr, seed, 0, 4294967295.f); !s) return s;
  v.seed = uint32_t(seed);
  return {};
}

float envelope(const Voice& v, float t) {
  float a = v.attack, d = v.decay, rel = v.release;
  // Shorten the envelope's parts in proportion when they do not fit the clip.
  const float total = a + d + rel;
  // For a 0.3 s voice with attack 0.3, decay 0.1 and release 0.2, the total is 0.6 and k is 0.5,
  // so the parts become 0.15, 0.05 and 0.1.
  if (total > v.seconds && total > 0) {
    const float k = v.seconds / total;
    a *= k, d *= k, rel *= k;
  }
  float e = v.sustain;
  // Rises to 1 during the attack, then falls to the sustain level during the decay. A part of
  // length 0 makes its own test false, so neither division meets a zero.
  if (t < a)
    e = t / a;
  else if (t < a + d)
    e = 1 + (v.sustain - 1) * ((t - a) / d);
  const float untilEnd = v.seconds - t;
  // Scales the current level instead of replacing it: with sustain 0.5, a release of 0.1 and 0.05
  // s left, the result is 0.25.
  if (rel > 0 && untilEnd < rel) e *= std::max(0.f, untilEnd / rel);
  return e;
}

// Returns a value from -1 to 1. The triangle climbs from -1 at phase 0 to 1 at 0.5 and falls
// again, so 0.75 gives 0. Any name not tested here produces a sine.
float wave(const std::string& shape, float phase) {  // phase in [0, 1)
  if (shape == "square") return phase < 0.5f ? 1.f : -1.f;
  if (shape == "triangle") return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
  if (shape == "saw") return 2 * phase - 1;
  return std::sin(kTwoPi * phase);
}

// Adds one voice into `out` (mono floats at the clip rate).
void render(const Voice& v, std::vector<float>& out) {
  const float sr = float(AudioClip::kSampleRate);
  const size_t start = size_t(v.delay * sr);
  const size_t n = size_t(v.seconds * sr);
  // Only ever grows the buffer, keeping what earlier voices added. Silence returns after this
  // step, so it still lengthens the clip.
  if (out.size() < start + n) out.resize(start + n, 0.f);
  if (v.kind == "silence") return;
  // An xorshift state of 0 would stay 0 forever, so seed 0 acts as seed 1.
  uint32_t state = v.seed ? v.seed : 1;
  float filtered = 0;
  // Smoothing factor of a one-pole low-pass filter, applied to noise only. A cutoff of 1000 Hz
  // gives about 0.13; without a cutoff it is 1 and the noise passes unchanged.
  const float alpha = v.lowpass > 0 ? 1 - std::exp(-kTwoPi * v.lowpass / sr) : 1;
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / sr;
    float s;
    if (v.kind == "noise") {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;  // xorshift: same burst every run
      float white = float(state) / 4294967295.f * 2 - 1;
      filtered += alpha * (white - filtered);
      s = filtered;
    } else {
      float f = v.frequency;
      if (v.kind == "sweep") {
        const float u = t / v.seconds;
        // Halfway from 200 to 800 Hz the linear curve gives 500 and the exponential one 400, an
        // equal ratio on both sides.
        f = v.curve == "linear" ? v.frequency + (v.endFrequency - v.frequency) * u
                                : v.frequency * std::pow(v.endFrequency / v.frequency, u);
      }
      s = wave(v.waveform, float(phase));
      // The phase is accumulated instead of computed from t, so a changing frequency bends the
      // wave without jumps. The next line wraps it into the range wave() expects.
      phase += double(f) / sr;
      phase -= std::floor(phase);
    }
    out[start + i] += s * v.volume * envelope(v, t);
  }
}

}  // namespace

Result<std::shared_ptr<AudioClip>> ClipGenerator::generate(const Json& j, const std::string& fileName) {
  Reader r{fileName};
  Voice top;
  if (Status s = readVoice(r, j, "", top, false); !s) return Error{s.error()};
  float channels = 1;
  if (Status s = r.number(j, "channels", "", channels, 1, 2); !s) return Error{s.error()};
  // The range check above lets fractions such as 1.5 through; this one refuses them.
  if (channels != 1 && channels != 2) return r.err("/channels", "expected 1 or 2");
  std::vector<float> mono;
  if (top.kind == "mix") {
    auto it = j.find("mix");
    if (it == j.end() || !it->is_array() || it->empty()) return r.err("/mix", "a mix needs a list of voices");
    for (size_t i = 0; i < it->size(); ++i) {
      Voice v;
      // The index goes into the error path, so a bad volume in the second voice is reported at
      // /mix/1/volume.
      if (Status s = readVoice(r, (*it)[i], "/mix/" + std::to_string(i), v, true); !s) return Error{s.error()};
      render(v, mono);
    }
  } else {
    if (j.contains("mix")) return r.err("/mix", "only a \"generate\": \"mix\" description takes voices");
    render(top, mono);
  }
  std::vector<float> pcm;
  if (channels == 2) {
    pcm.reserve(mono.size() * 2);
    // Writes each sample to left and right in turn: 1000 mono samples become 2000 values, still
    // 1000 frames.
    for (float s : mono) pcm.push_back(s), pcm.push_back(s);
  } else {
    pcm = std::move(mono);
  }
  // The buffer is already at the clip rate; this call supplies the 16-bit samples that
  // fromSamples() takes.
  return AudioClip::fromSamples(fileName, int(channels),
                                WavDecoder::resample(pcm, int(channels), AudioClip::kSampleRate));
}

}  // namespace eng
