// An object that sits on the player and spins about its own up axis, so whatever hangs under
// it (an escort, a ring of markers) circles the player.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Rides on the player and spins.
class FollowTargetPatrol : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> player;  ///< followed node; the object named "Player" when unset
  float rotateSpeed = 1;            ///< degrees per second about its own up axis

  void start() override;
  void update() override;
  static void describe(eng::Describe<FollowTargetPatrol>& d);
};

}  // namespace game
