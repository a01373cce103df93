#include "enemies/patrol_move_controller.h"

#include "enemies/patrol_route.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(PatrolMoveController);

void PatrolMoveController::awake() { character = &transform(); }

// The route's points capture their positions in their own awake; by start every object of
// the level has woken, so the closest point is looked for then.
void PatrolMoveController::start() {
  PatrolRoute* route = patrolRoute.get();
  if (!route) return;
  eng::Transform* parent = transform().parent();
  route->Register(parent ? &parent->gameObject() : &gameObject());
  nextPatrolPoint = route->GetClosestPatrolPoint(transform().position());
}

void PatrolMoveController::stepIndex(int count) {
  nextPatrolPoint += patrolDirection;
  if (nextPatrolPoint < 0) {
    nextPatrolPoint = 1;
    patrolDirection = 1;
  }
  if (nextPatrolPoint >= count) {
    if (patrolRoute->pingPong) {
      patrolDirection = -1;
      nextPatrolPoint = count - 2;
    } else {
      nextPatrolPoint = 0;
    }
  }
  // A ping-pong route of one point would step to -1: the follower holds at its only point.
  if (nextPatrolPoint < 0 || nextPatrolPoint >= count) nextPatrolPoint = 0;
}

void PatrolMoveController::update() {
  PatrolRoute* route = patrolRoute.get();
  eng::Transform* me = character.get();
  if (!route || !me || route->patrolPoints.empty()) return;
  const int count = int(route->patrolPoints.size());
  if (nextPatrolPoint < 0 || nextPatrolPoint >= count) nextPatrolPoint = 0;
  PatrolPoint* point = route->patrolPoints[size_t(nextPatrolPoint)].get();
  if (!point) return;
  const float dt = world().time().deltaTime;
  const eng::Vec3 offset = point->position - me->position();
  if (glm::dot(offset, offset) < patrolPointRadius * patrolPointRadius) {
    stepIndex(count);
    if (count == 1 && route->pingPong) return;  // holding at its only point
  }
  if (glm::dot(offset, offset) > 1e-12f)
    me->setRotation(eng::nlerp(me->rotation(), eng::lookRotation(glm::normalize(offset)), dt * angularSpeed));
  me->setPosition(me->position() + glm::normalize(me->forward()) * dt * moveSpeed);
}

void PatrolMoveController::describe(eng::Describe<PatrolMoveController>& d) {
  d.field("patrolRoute", &PatrolMoveController::patrolRoute)
      .field("patrolPointRadius", &PatrolMoveController::patrolPointRadius)
      .field("moveSpeed", &PatrolMoveController::moveSpeed)
      .field("angularSpeed", &PatrolMoveController::angularSpeed)
      .field("character", &PatrolMoveController::character)
      .field("nextPatrolPoint", &PatrolMoveController::nextPatrolPoint)
      .field("patrolDirection", &PatrolMoveController::patrolDirection);
}

}  // namespace game
