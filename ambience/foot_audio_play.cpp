/*
 * Resolves one sound source at creation and starts it on trigger entries.
 */
#include "ambience/foot_audio_play.h"

#include "engine/core/game_object.h"

namespace game {

ENG_REGISTER(FootAudioPlay);

// Assigned unconditionally, so a reference already in myaudio is replaced.
void FootAudioPlay::awake() { myaudio = gameObject().get<eng::AudioSource>(); }

void FootAudioPlay::onTriggerEnter(eng::Collider&) {
  eng::AudioSource* s = myaudio.get();
  if (s && !s->isPlaying()) s->play();
}

void FootAudioPlay::describe(eng::Describe<FootAudioPlay>& d) { d.field("myaudio", &FootAudioPlay::myaudio); }

}  // namespace game
