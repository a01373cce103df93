// The wreck of a destroyed turret: when it appears it gets one upward push, so it is thrown
// up and falls under physics. The wreck needs a rigid body; without one it stays put.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// One upward push for a turret's wreck.
class AIDestroyedTurret : public eng::Behaviour {
 public:
  void awake() override;
  void fixedUpdate() override;
  static void describe(eng::Describe<AIDestroyedTurret>& d);

 private:
  bool pushed_ = false;
};

}  // namespace game
