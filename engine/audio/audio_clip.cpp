/*
 * Turns an asset path into a clip according to its extension: a JSON description is synthesized, a
 * WAV file is decoded to samples, and an OGG file is measured and then offered to the current
 * mixer for decoding. Each failure on the way returns an error instead of a clip, except a refused
 * OGG decode, which still gives a clip with a length. The loader for Asset<AudioClip> is
 * registered during static initialization.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/audio.h"
#include "engine/audio/clip_generator.h"
#include "engine/audio/wav_decoder.h"
#include "engine/core/file_io.h"
#include "engine/core/json_tree.h"

namespace eng {

namespace {
// Sound files beyond this are surely a mistake (a 10-minute stereo WAV is about 100 MB).
constexpr uint64_t kMaxFileBytes = 256ull << 20;

// Gives the lower-cased text after the last dot, so "Hit.WAV" becomes "wav". A path without a dot
// gives an empty string, which load() rejects as unknown.
std::string extension(const std::string& path) {
  auto dot = path.rfind('.');
  std::string e = dot == std::string::npos ? "" : path.substr(dot + 1);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels, std::vector<int16_t> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  // Any count other than 2 is treated as mono; the samples themselves are not rearranged.
  c->channels = channels == 2 ? 2 : 1;
  c->samples = std::move(samples);
  return c;
}

Result<std::shared_ptr<AudioClip>> AudioClip::load(const std::string& path) {
  auto full = AssetLoaders::resolve(path);
  if (!full) return Error{full.error()};
  const std::string ext = extension(path);
  // Checked before reading, so a file of another type is refused without being loaded into memory.
  if (ext != "wav" && ext != "ogg" && ext != "json")
    return Error{path + ": unknown sound format (a .wav, .ogg or .json file is expected)"};
  auto bytes = readBinaryFile(full.value(), kMaxFileBytes, path, "sound file");
  if (!bytes) return Error{bytes.error()};
  const std::vector<uint8_t>& b = bytes.value();
  if (ext == "json") {
    auto j = parseJson(std::string(b.begin(), b.end()), path);
    if (!j) return Error{j.error()};
    return ClipGenerator::generate(j.value(), path);
  }
  if (ext == "wav") {
    auto pcm = WavDecoder::decode(b.data(), b.size(), path);
    if (!pcm) return Error{pcm.error()};
    auto c = fromSamples(path, pcm->channels, std::move(pcm->samples));
    c->filePath = full.value();
    return c;
  }
  // OGG: the device backend decodes it when it can; otherwise the clip knows only its length,
  // which is all the engine's clock needs.
  auto length = WavDecoder::oggLength(b.data(), b.size(), path);
  if (!length) return Error{length.error()};
  // The negated comparison also rejects a NaN length, which a plain "greater than" test would let
  // through.
  if (!(length.value() <= float(WavDecoder::kMaxSeconds)))
    return Error{path + ": the sound lasts " + std::to_string(int64_t(std::min(length.value(), 1e12f))) +
                 " s; sounds are at most " + std::to_string(WavDecoder::kMaxSeconds) + " s"};
  auto decoded = Audio::mixer().decodeFile(full.value());
  // A mixer that cannot decode the file is no error: the clip then has no samples, and length()
  // answers with declaredLength.
  std::shared_ptr<AudioClip> c = decoded ? decoded.value() : std::make_shared<AudioClip>();
  c->name = path;
  c->filePath = full.value();
  c->declaredLength = length.value();
  return c;
}

void AudioClip::registerLoader() {
  AssetLoaders::set(typeid(AudioClip), [](const std::string& path) -> Result<std::shared_ptr<void>> {
    auto r = load(path);
    if (!r) return Error{r.error()};
    return std::static_pointer_cast<void>(r.value());
  });
}

namespace {
// The comma expression calls registerLoader() for its effect and then yields true; initializing
// this constant is what triggers the call.
const bool kLoaderRegistered = (AudioClip::registerLoader(), true);
}

}  // namespace eng
