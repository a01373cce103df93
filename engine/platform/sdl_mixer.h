// The sound device: plays the engine's clips through SDL_mixer at 44100 Hz stereo. Each clip
// is turned into a device-format chunk once (mono doubled to stereo, resampled for a pitch
// other than 1) and played on one of 32 channels. The program installs it with
// Audio::setMixer when a device exists; otherwise the null mixer stays.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

struct Mix_Chunk;

namespace eng {

/// SDL_mixer backend of the Mixer interface.
class SdlMixer : public Mixer {
 public:
  SdlMixer() = default;
  ~SdlMixer() override;
  std::string name() const override { return "SDL_mixer"; }
  Status open() override;
  void close() override;
  int play(const AudioClip& clip, const MixerVoice& voice) override;
  void stop(int channel) override;
  void setVolume(int channel, float volume) override;
  void setPitch(int channel, float pitch) override;
  void setPan(int channel, float left, float right) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void pauseAll() override;
  void resumeAll() override;
  void stopAll() override;
  void setMasterVolume(float volume) override;
  Result<std::shared_ptr<AudioClip>> decodeFile(const std::string& filePath) override;

 private:
  struct Pcm {
    std::vector<int16_t> stereo;  // device format, interleaved
    Mix_Chunk* chunk = nullptr;
  };
  Pcm& pcmFor(const AudioClip& clip, float pitch);
  void applyVolume(int sdlChannel);
  void applyPan(int sdlChannel, float left, float right);
  bool open_ = false;
  bool allPaused_ = false;
  float master_ = 1;
  std::map<std::pair<const void*, int>, std::unique_ptr<Pcm>> cache_;  // (samples, pitch x 100)
  std::map<int, float> volume_;                                        // by SDL channel
  std::set<int> pausedAlone_;                                          // channels paused one by one
  std::map<int, Mix_Chunk*> offsetChunks_;                             // chunks that start inside a clip, by channel
};

}  // namespace eng
