/*
 * Keeps a silent device's state as plain data: play files a channel under a new id, the setters
 * edit that entry, and audible reads it back. Starts, stops and global pauses also go to the call
 * log, while per-channel changes show only in the table. An id that is not in the table is ignored
 * by the setters.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/audio_clip.h"

namespace eng {

Result<std::shared_ptr<AudioClip>> Mixer::decodeFile(const std::string& filePath) {
  return Error{filePath + ": the " + name() + " mixer cannot decode this format"};
}

int NullMixer::play(const AudioClip& clip, const MixerVoice& voice) {
  int id = next_++;
  channels[id] = Channel{clip.name, voice, false};
  calls.push_back("play " + clip.name);
  ++plays;
  return id;
}

void NullMixer::stop(int channel) {
  channels.erase(channel);
  calls.push_back("stop " + std::to_string(channel));
}

void NullMixer::setVolume(int channel, float volume) {
  if (auto it = channels.find(channel); it != channels.end()) it->second.voice.volume = volume;
}

void NullMixer::setPan(int channel, float left, float right) {
  if (auto it = channels.find(channel); it != channels.end()) it->second.voice.left = left, it->second.voice.right = right;
}

void NullMixer::setPitch(int channel, float pitch) {
  if (auto it = channels.find(channel); it != channels.end()) it->second.voice.pitch = pitch;
}

void NullMixer::pause(int channel) {
  if (auto it = channels.find(channel); it != channels.end()) it->second.paused = true;
}

void NullMixer::resume(int channel) {
  if (auto it = channels.find(channel); it != channels.end()) it->second.paused = false;
}

void NullMixer::pauseAll() {
  allPaused = true;
  calls.push_back("pauseAll");
}

void NullMixer::resumeAll() {
  allPaused = false;
  calls.push_back("resumeAll");
}

void NullMixer::stopAll() {
  channels.clear();
  calls.push_back("stopAll");
}

// A channel's own pause and the global one are kept apart, so resumeAll leaves singly paused
// channels silent.
bool NullMixer::audible(int channel) const {
  auto it = channels.find(channel);
  return it != channels.end() && !it->second.paused && !allPaused;
}

// next_ keeps counting, so an id handed out before clear cannot match a channel started after it.
void NullMixer::clear() {
  channels.clear();
  calls.clear();
  allPaused = false;
  masterVolume = 1;
  plays = 0;
}

}  // namespace eng
