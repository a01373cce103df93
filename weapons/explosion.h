// A blast: when it appears it plays one of its sounds and pushes every rigid body within its
// radius (kinematic ones included) away from its centre, with a lift.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Blast push and sound.
class Explosion : public eng::Behaviour {
 public:
  int Force = 0;                                   ///< push strength, newtons
  int Radius = 0;                                  ///< metres
  std::vector<eng::Asset<eng::AudioClip>> Sounds;  ///< one played at random

  void start() override;
  static void describe(eng::Describe<Explosion>& d);
};

}  // namespace game
