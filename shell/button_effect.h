// Makes a button rock: +5 degrees about its z axis at start, then a linear ping-pong tween to
// -5 degrees and back at 45 degrees per second, for ever (on real time, so it rocks in
// frozen menus too).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Button wobble.
class ButtonEffect : public eng::Behaviour {
 public:
  void start() override;
  static void describe(eng::Describe<ButtonEffect>& d);
};

}  // namespace game
