// Drives a patrol truck or boat along its route, kinematically: it turns its nose toward the
// next point at a rate and always moves along its nose, stepping to the following point once
// inside the arrival radius (looping, or back and forth on a ping-pong route). Removed by the
// vehicle's health at death.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

class PatrolRoute;

/// Kinematic route follower.
class PatrolMoveController : public eng::Behaviour {
 public:
  eng::Ref<PatrolRoute> patrolRoute;  ///< the route to follow
  float patrolPointRadius = 0.5f;     ///< arrival radius at a point, metres
  float moveSpeed = 10;               ///< forward speed, metres per second
  float angularSpeed = 0.3f;          ///< turn rate factor, per second

  int nextPoint() const { return nextPatrolPoint; }
  int direction() const { return patrolDirection; }

  void awake() override;
  void start() override;
  void update() override;
  static void describe(eng::Describe<PatrolMoveController>& d);

 private:
  void stepIndex(int count);
  eng::Ref<eng::Transform> character;
  int nextPatrolPoint = 0;
  int patrolDirection = 1;
};

}  // namespace game
