// Spins a propeller or rotor at 500 degrees per second about its own forward axis (turning
// backward about it). On the rotors and propellers of aircraft and drones.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Turns its object -500 degrees per second about its own forward.
class DronePropellerRotate : public eng::Behaviour {
 public:
  void update() override;
  static void describe(eng::Describe<DronePropellerRotate>&) {}
};

}  // namespace game
