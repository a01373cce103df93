// Swings a turret's head in yaw toward the player form in use while the robot form is within
// reach (the reach is always measured to the robot, even while the excavator is out). It does
// not fire: the guns on the head do.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Yaw tracking of a turret head.
class RotateTurret : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> player;     ///< the robot form, also the reach reference; "Player" when unset
  eng::Ref<eng::Transform> carplayer;  ///< the excavator form; "Tank" when unset
  eng::Ref<eng::GameObject> parent;    ///< declared for designers; not read

  void start() override;
  void update() override;
  static void describe(eng::Describe<RotateTurret>& d);

 private:
  float shootableDistance = 80;  // reach, metres (plain distance)
  eng::Vec3 deltaPos{0};         // last horizontal offset toward the aimed form
};

}  // namespace game
