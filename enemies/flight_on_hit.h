// Terrain contact of an enemy aircraft: a diagnostic line when it touches the ground. The
// fields are designer data that no behaviour reads.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Terrain contact report of an aircraft.
class FlightOnHit : public eng::Behaviour {
 public:
  std::vector<std::string> Tag{"Terrain"};             ///< not read
  int Damage = 100;                                    ///< not read
  std::vector<eng::Asset<eng::AudioClip>> SoundOnHit;  ///< not read

  void onCollisionEnter(const eng::Collision& c) override;
  static void describe(eng::Describe<FlightOnHit>& d);
};

}  // namespace game
