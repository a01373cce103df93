// The sound device behind AudioSources: a Mixer plays a clip's PCM on a channel with a volume,
// pitch and loop flag, and stops or pauses channels. The engine keeps its own clock of every
// sound (AudioSource), so a backend only makes the noise. NullMixer stands in when there is
// no device (headless runs, tests) and records what it was asked; the SDL backend lives in
// engine/platform. Installed with Audio::setMixer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace eng {

class AudioClip;

/// How a channel plays a clip.
struct MixerVoice {
  float volume = 1;  ///< 0..1, already multiplied by the source's volume and mute
  float pitch = 1;   ///< playback rate, 1 = as recorded
  bool loop = false;
  float startSeconds = 0;  ///< offset into the clip
  float left = 1;          ///< gain of the left channel, 0..1 (positional sounds pan by it)
  float right = 1;         ///< gain of the right channel, 0..1
};

/// Sound device interface.
class Mixer {
 public:
  virtual ~Mixer() = default;
  virtual std::string name() const = 0;
  /// Opens the device; an error (with the reason) when there is none.
  virtual Status open() = 0;
  virtual void close() = 0;
  /// Starts `clip` on a free channel; returns the channel (above 0), or 0 when none is free.
  /// While pauseAll is in effect a new channel starts paused.
  virtual int play(const AudioClip& clip, const MixerVoice& voice) = 0;
  virtual void stop(int channel) = 0;
  virtual void setVolume(int channel, float volume) = 0;
  virtual void setPitch(int channel, float pitch) = 0;
  /// Left and right gains of a channel, 0..1 each (1 and 1: centred).
  virtual void setPan(int channel, float left, float right) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  /// The global pause: every channel holds until resumeAll, which leaves the channels that
  /// were paused one by one still paused.
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
  virtual void stopAll() = 0;
  /// Volume of everything, 0..1.
  virtual void setMasterVolume(float volume) = 0;
  /// Decodes a compressed file the engine does not read itself (OGG) into PCM samples.
  virtual Result<std::shared_ptr<AudioClip>> decodeFile(const std::string& filePath);
};

/// Silent mixer: keeps a table of its channels and a log of calls, for tests.
class NullMixer : public Mixer {
 public:
  struct Channel {
    std::string clip;
    MixerVoice voice;
    bool paused = false;  ///< paused on its own (the global pause is allPaused)
  };

  std::string name() const override { return "null"; }
  Status open() override { return {}; }
  void close() override { stopAll(); }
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
  void setMasterVolume(float volume) override { masterVolume = volume; }

  /// Channels now playing (or paused), by id.
  std::map<int, Channel> channels;
  /// One line per call: "play jump.json", "stop 3", "pauseAll", ...
  std::vector<std::string> calls;
  bool allPaused = false;
  float masterVolume = 1;
  /// Clips started since the last clear.
  int plays = 0;
  /// True when the channel exists and would be heard now.
  bool audible(int channel) const;
  void clear();

 private:
  int next_ = 1;
};

}  // namespace eng
