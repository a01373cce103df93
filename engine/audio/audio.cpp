/*
 * Keeps the process-wide sound state, whose mixer pointer is never null: a NullMixer stands in at
 * the start, after a device fails to open and after closing. Pause and master volume are stored
 * beside the mixer, so setMixer() can apply them to a new one. The music and effects volumes never
 * go to the mixer; sources read them when they work out their own volume. Each replacement raises
 * the generation, which tells sources that their channel ids belong to an earlier mixer.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/core/world.h"

namespace eng {

namespace {
struct AudioState {
  std::unique_ptr<Mixer> mixer = std::make_unique<NullMixer>();
  uint32_t generation = 1;
  bool paused = false;
  float volume = 1;
  float music = 1;
  float effects = 1;

  // The mixer (the device) stays; pause and volume go back to their start.
  void processReset() {
    if (paused) mixer->resumeAll();
    paused = false;
    volume = 1;
    music = effects = 1;
    mixer->setMasterVolume(1);
    if (auto* n = dynamic_cast<NullMixer*>(mixer.get())) n->clear();
  }
};

AudioState& state() { return processObject<AudioState>(); }
}  // namespace

bool Audio::setMixer(std::unique_ptr<Mixer> mixer) {
  AudioState& s = state();
  if (!mixer) mixer = std::make_unique<NullMixer>();
  // Opens the new mixer before touching the current one, so sounds keep playing until the outcome
  // is known.
  Status opened = mixer->open();
  bool used = opened.ok();
  if (!used) {
    logError("Audio: no sound device (" + opened.error() + "); playing without sound");
    // With a null mixer already in use nothing is replaced, so the generation stays and sources
    // keep their channels. A failure while a device is in use goes on and swaps that device for a
    // null mixer.
    if (dynamic_cast<NullMixer*>(s.mixer.get())) return false;
    mixer = std::make_unique<NullMixer>();
  }
  s.mixer->stopAll();
  s.mixer->close();
  s.mixer = std::move(mixer);
  s.mixer->setMasterVolume(s.volume);
  if (s.paused) s.mixer->pauseAll();
  // AudioSource::sync() compares this number and restarts its voice on the new mixer from the time
  // it had reached.
  ++s.generation;
  return used;
}

Mixer& Audio::mixer() { return *state().mixer; }

void Audio::closeMixer() {
  AudioState& s = state();
  s.mixer->stopAll();
  s.mixer->close();
  s.mixer = std::make_unique<NullMixer>();
  ++s.generation;
}
NullMixer* Audio::nullMixer() { return dynamic_cast<NullMixer*>(state().mixer.get()); }
uint32_t Audio::mixerGeneration() { return state().generation; }

void Audio::setPaused(bool paused) {
  AudioState& s = state();
  if (s.paused == paused) return;
  s.paused = paused;
  if (paused)
    s.mixer->pauseAll();
  else
    s.mixer->resumeAll();
}

bool Audio::isPaused() { return state().paused; }

void Audio::setVolume(float v) {
  state().volume = clamp01(v);
  state().mixer->setMasterVolume(state().volume);
}

float Audio::volume() { return state().volume; }
void Audio::setMusicVolume(float v) { state().music = clamp01(v); }
float Audio::musicVolume() { return state().music; }
void Audio::setEffectsVolume(float v) { state().effects = clamp01(v); }
float Audio::effectsVolume() { return state().effects; }

AudioSource* Audio::playClipAtPoint(World& world, const Asset<AudioClip>& clip, Vec3 position, float volume) {
  if (!clip) return nullptr;
  GameObject& go = world.create("One shot audio");
  go.transform().setPosition(position);
  auto* src = go.addComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = clip;
  src->volume = clamp01(volume);
  src->spatialBlend = 1;  // heard from where it happens
  src->removeWhenDone = true;
  // Comes after the fields above, because AudioSource::start() computes the first volume and pan
  // from them.
  src->play();
  return src;
}

AudioSource* Audio::playClipAtPoint(World& world, std::shared_ptr<AudioClip> clip, Vec3 position, float volume) {
  Asset<AudioClip> a;
  if (clip) a.path = clip->name;
  a.ptr = std::move(clip);
  return playClipAtPoint(world, a, position, volume);
}

}  // namespace eng
