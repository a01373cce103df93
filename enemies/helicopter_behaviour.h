// An enemy helicopter's patrol mode: it flies its patrol route while the player is farther
// than 300 m, hovers while the player is farther than 600, and once the player comes within
// 300 it hands over to the fight mode (HelicopterBehaviourF on the same object) for good.
// It moves its own node kinematically; its hit points are the DamageManager's.
#pragma once

#include "enemies/patrol_route.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Patrol mode of an enemy helicopter.
class HelicopterBehaviour : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> Target;     ///< the player; unset: the player's form in use, looked up as it flies
  eng::Ref<PatrolRoute> patrolRoute;   ///< route to fly
  float patrolPointRadius = 0.5f;      ///< arrival radius at a route point, m
  float moveSpeed = 10;                ///< forward speed, m/s
  float angularSpeed = 0.3f;           ///< turn rate factor (per second)

  /// Index of the route point being flown to.
  int NextPatrolPoint() const { return nextPatrolPoint; }

  void start() override;
  void update() override;
  static void describe(eng::Describe<HelicopterBehaviour>& d);

 private:
  eng::Transform* aimAt();
  eng::Ref<eng::Transform> character;
  int nextPatrolPoint = 0;
  int patrolDirection = 1;
  bool warned_ = false;  // a missing route or player was logged once
};

}  // namespace game
