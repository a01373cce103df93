// A footstep: a trigger on the robot's foot plays the sound source beside it whenever the
// foot comes down on something, unless the last step still sounds (it is not restarted), so
// the steps follow the walk, run and sprint of the feet.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Plays its source when its trigger is entered.
class FootAudioPlay : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> myaudio;  ///< the source on this object, found at creation

  void awake() override;
  void onTriggerEnter(eng::Collider& other) override;
  static void describe(eng::Describe<FootAudioPlay>& d);
};

}  // namespace game
