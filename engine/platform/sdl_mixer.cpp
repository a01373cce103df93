/*
 * Plays the engine's clips through SDL_mixer on a fixed set of channels. play resamples a clip for
 * its pitch, caches the result and starts it on a free channel; the number it returns is the one
 * the per-channel calls take, with 0 meaning no sound. Volumes, individual pauses and start-offset
 * chunks are kept per channel, beside a master volume and a pause of everything. Without a
 * successful open, calls to play return 0 and the channel controls do nothing.
 */
#include "engine/platform/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

namespace {
constexpr int kChannels = 32;
}

SdlMixer::~SdlMixer() { close(); }

namespace {
// True when the machine plainly has no sound output: no ALSA playback device and no sound
// server socket. Asking ALSA anyway only fills the terminal with its complaints.
bool plainlyNoSound() {
  // Someone who names a driver or a server has chosen one, so SDL is left to try it.
  if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER")) return false;
  std::error_code ec;
  if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"))
    for (const char* sock : {"/pulse/native", "/pipewire-0"})
      if (std::filesystem::exists(std::string(run) + sock, ec)) return false;
  // With the error code, a missing /dev/snd gives an empty loop instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
    if (e.path().filename().string().starts_with("pcm")) return false;
  return true;
}
}  // namespace

Status SdlMixer::open() {
  if (open_) return {};
  if (plainlyNoSound()) return Error{"no audio device (no sound card or sound server found)"};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{std::string("no audio device (") + SDL_GetError() + ")"};
  if (SDL_GetNumAudioDevices(0) == 0 && !SDL_getenv("SDL_AUDIODRIVER")) {
    // Drivers such as the dummy or disk one report no devices: treat that as no sound.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::string(driver) == "dummy" || std::string(driver) == "disk") {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return Error{"no audio device"};
    }
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    // The message is copied before the shutdown, which could replace it.
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Error{"no audio device (" + why + ")"};
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
  return {};
}

void SdlMixer::close() {
  if (!open_) return;
  // Playback stops before any memory is freed, and the offset chunks go before the cached samples
  // they point into.
  Mix_HaltChannel(-1);
  for (auto& [ch, c] : offsetChunks_) Mix_FreeChunk(c);
  offsetChunks_.clear();
  for (auto& [k, p] : cache_) Mix_FreeChunk(p->chunk);
  cache_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

SdlMixer::Pcm& SdlMixer::pcmFor(const AudioClip& clip, float pitch) {
  // Pitch is rounded to hundredths, so 1.001 and 1.0 share one cache entry.
  int p100 = int(std::lround(std::clamp(pitch, 0.1f, 4.f) * 100));
  auto key = std::make_pair(static_cast<const void*>(clip.samples.data()), p100);
  auto& slot = cache_[key];
  if (slot) return *slot;
  slot = std::make_unique<Pcm>();
  size_t frames = clip.frames();
  double rate = p100 / 100.0;
  size_t outFrames = size_t(double(frames) / rate);
  slot->stereo.resize(outFrames * 2);
  int ch = std::max(clip.channels, 1);
  for (size_t i = 0; i < outFrames; ++i) {
    // Takes the nearest earlier source frame, without blending. At pitch 2, 1000 frames become 500
    // and output frame 10 reads source frame 20; the minimum keeps the index on the last frame.
    size_t src = std::min(size_t(double(i) * rate), frames ? frames - 1 : 0);
    int16_t l = clip.samples[src * size_t(ch)];
    int16_t r = ch > 1 ? clip.samples[src * size_t(ch) + 1] : l;
    slot->stereo[i * 2] = l;
    slot->stereo[i * 2 + 1] = r;
  }
  // SDL_mixer does not copy these samples, so the buffer must neither be resized nor freed while
  // the chunk exists.
  slot->chunk =
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->stereo.data()), Uint32(slot->stereo.size() * sizeof(int16_t)));
  return *slot;
}

void SdlMixer::applyVolume(int c) {
  float v = volume_.count(c) ? volume_[c] : 1.f;
  // Voice and master multiply before scaling to SDL's 0 to 128: 0.5 times 0.5 gives 32.
  Mix_Volume(c, int(std::lround(std::clamp(v * master_, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

int SdlMixer::play(const AudioClip& clip, const MixerVoice& voice) {
  if (!open_ || clip.samples.empty()) return 0;
  Pcm& pcm = pcmFor(clip, voice.pitch);
  if (!pcm.chunk) return 0;
  Mix_Chunk* chunk = pcm.chunk;
  Mix_Chunk* offset = nullptr;
  if (voice.startSeconds > 0) {
    // The start is in clip time but the cached samples are already resampled, so 2 seconds at
    // pitch 2 skips 1 second. Doubling whole frames keeps the skip on a left sample.
    size_t skip = size_t(voice.startSeconds / std::max(voice.pitch, 0.1f) * AudioClip::kSampleRate) * 2;
    if (skip >= pcm.stereo.size()) return 0;
    offset = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.stereo.data() + skip),
                               Uint32((pcm.stereo.size() - skip) * sizeof(int16_t)));
    chunk = offset;
  }
  // Channel -1 asks for a free one and fails if all are busy; a loop count of -1 repeats without
  // end.
  int c = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
  if (c < 0) {
    if (offset) Mix_FreeChunk(offset);
    return 0;
  }
  // The channel was free, so the offset chunk of its previous sound is no longer playing and can
  // be freed.
  if (auto it = offsetChunks_.find(c); it != offsetChunks_.end()) {
    Mix_FreeChunk(it->second);
    offsetChunks_.erase(it);
  }
  if (offset) offsetChunks_[c] = offset;
  volume_[c] = voice.volume;
  pausedAlone_.erase(c);
  applyVolume(c);
  applyPan(c, voice.left, voice.right);
  // A sound started while everything is paused waits for resumeAll.
  if (allPaused_) Mix_Pause(c);
  // Shifted by one so that 0 can mean failure; the other calls subtract it again.
  return c + 1;
}

void SdlMixer::stop(int channel) {
  if (open_ && channel > 0) Mix_HaltChannel(channel - 1);
}

void SdlMixer::setVolume(int channel, float volume) {
  if (!open_ || channel <= 0) return;
  volume_[channel - 1] = volume;
  applyVolume(channel - 1);
}

void SdlMixer::applyPan(int c, float left, float right) {
  // 255 and 255 removes the panning effect from the channel, so centred sounds cost nothing.
  auto byte = [](float g) { return Uint8(std::lround(std::clamp(g, 0.f, 1.f) * 255)); };
  Mix_SetPanning(c, byte(left), byte(right));
}

void SdlMixer::setPan(int channel, float left, float right) {
  if (!open_ || channel <= 0) return;
  applyPan(channel - 1, left, right);
}

// SDL_mixer cannot change the rate of a playing chunk; a new pitch applies from the next play.
void SdlMixer::setPitch(int, float) {}

void SdlMixer::pause(int channel) {
  if (!open_ || channel <= 0) return;
  // Remembered so that resumeAll leaves this channel paused.
  pausedAlone_.insert(channel - 1);
  Mix_Pause(channel - 1);
}

void SdlMixer::resume(int channel) {
  if (!open_ || channel <= 0) return;
  pausedAlone_.erase(channel - 1);
  // During a pause of everything only the mark is removed, and resumeAll then starts the channel.
  if (!allPaused_) Mix_Resume(channel - 1);
}

void SdlMixer::pauseAll() {
  allPaused_ = true;
  if (open_) Mix_Pause(-1);
}

void SdlMixer::resumeAll() {
  allPaused_ = false;
  if (!open_) return;
  for (int c = 0; c < kChannels; ++c)
    if (!pausedAlone_.count(c)) Mix_Resume(c);
}

void SdlMixer::stopAll() {
  if (open_) Mix_HaltChannel(-1);
}

void SdlMixer::setMasterVolume(float volume) {
  // Stored even when closed, since play applies it to each new sound.
  master_ = std::clamp(volume, 0.f, 1.f);
  if (open_)
    for (int c = 0; c < kChannels; ++c) applyVolume(c);
}

Result<std::shared_ptr<AudioClip>> SdlMixer::decodeFile(const std::string& filePath) {
  if (!open_) return Mixer::decodeFile(filePath);
  Mix_Chunk* c = Mix_LoadWAV(filePath.c_str());
  if (!c) return Error{filePath + ": cannot decode the sound (" + Mix_GetError() + ")"};
  // Mix_LoadWAV converts to the format given to Mix_OpenAudio, 16-bit stereo, hence the cast and
  // the 2 channels below. The samples are copied before the chunk is freed.
  auto* s = reinterpret_cast<const int16_t*>(c->abuf);
  std::vector<int16_t> samples(s, s + c->alen / sizeof(int16_t));
  Mix_FreeChunk(c);
  auto clip = AudioClip::fromSamples(filePath, 2, std::move(samples));
  clip->filePath = filePath;
  return clip;
}

}  // namespace eng
