// A keyboard-driven ground mover: "Horizontal" turns it about the vertical axis and
// "Vertical" moves it along its forward direction, both scaled by frame time. Used for the
// carrier deck tractor and other simple movers.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Simple keyboard ground mover.
class Carmover : public eng::Behaviour {
 public:
  float speed = 20;       ///< metres per second at full "Vertical"
  float turnspeed = 100;  ///< degrees per second at full "Horizontal"

  void update() override;
  static void describe(eng::Describe<Carmover>& d);
};

}  // namespace game
