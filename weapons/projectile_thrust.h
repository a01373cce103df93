// The straight flight of a rocket or an enemy bullet that leaves its muzzle without a push:
// every fixed step its rigid body is driven along its own forward axis, speeding up by
// `acceleration` to `speed`. Missiles of MissileCS and the walkers' bullets carry it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Forward thrust of an unguided projectile.
class ProjectileThrust : public eng::Behaviour {
 public:
  float speed = 40;         ///< top speed, metres per second
  float startSpeed = 10;    ///< speed on leaving the muzzle, metres per second
  float acceleration = 60;  ///< metres per second squared up to `speed`

  void start() override;
  void fixedUpdate() override;
  static void describe(eng::Describe<ProjectileThrust>& d);

 private:
  float current_ = 0;
};

}  // namespace game
