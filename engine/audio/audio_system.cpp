/*
 * Gives each active source one time step per frame and drops destroyed ones from the list in the
 * same pass. Sources ask back for the listener while they advance, and the answer is cached by
 * frame number.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace eng {

const AudioSystem::Listener& AudioSystem::listener() {
  // Sources read it many times a frame; the camera is looked up once per frame.
  if (listenerFrame_ != world_.time().frameCount) {
    listenerFrame_ = world_.time().frameCount;
    // Cleared first, so a frame without a tagged camera reports found as false instead of the
    // previous position.
    listener_ = {};
    if (GameObject* cam = world_.findWithTag("MainCamera"))
      listener_ = {true, cam->transform().position(), cam->transform().right()};
  }
  return listener_;
}

void AudioSystem::add(AudioSource& s) { sources_.push_back(&s); }

void AudioSystem::onUpdate() {
  const bool held = Audio::isPaused();
  const float dt = world_.time().unscaledDeltaTime;
  size_t live = 0;
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i].get();
    if (!s || s->isDestroyed()) continue;
    sources_[live++] = sources_[i];
    if (held || !s->isActiveAndEnabled()) continue;
    s->advance(dt);
    // A paused source also reports isPlaying() as false; without the isPaused() test its object
    // would be removed in mid-sound.
    if (s->removeWhenDone && !s->isPlaying() && !s->isPaused()) world_.destroy(s->gameObject());
  }
  sources_.resize(live);
}

}  // namespace eng
