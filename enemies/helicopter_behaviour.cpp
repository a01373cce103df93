#include "enemies/helicopter_behaviour.h"

#include "enemies/helicopter_behaviour_f.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "state/player_form.h"

namespace game {

ENG_REGISTER(HelicopterBehaviour);

void HelicopterBehaviour::start() {
  character = eng::Ref<eng::Transform>(&transform());
  if (!patrolRoute) {
    eng::logError("HelicopterBehaviour on '" + gameObject().name + "': no patrol route; it hovers");
    warned_ = true;
  } else if (eng::Transform* parent = transform().parent()) {
    patrolRoute->Register(&parent->gameObject());
  } else {
    // The route keeps its followers by their parent object; a helicopter at the top of the
    // scene registers itself.
    patrolRoute->Register(&gameObject());
  }
}

// The designer's target, or else the player's form in use now (the hidden robot of the
// excavator levels is never the one it flies at).
eng::Transform* HelicopterBehaviour::aimAt() {
  if (eng::Transform* t = Target.get()) return t;
  return activePlayerTransform(world());
}

void HelicopterBehaviour::update() {
  PatrolRoute* route = patrolRoute.get();
  eng::Transform* target = aimAt();
  if (!route || route->patrolPoints.empty() || !target) return;
  const float dt = world().time().deltaTime;
  eng::Transform& me = transform();
  const float dist = glm::length(target->position() - me.position());
  if (dist > 600) return;
  if (dist < 300) {
    if (auto* fight = gameObject().get<HelicopterBehaviourF>()) fight->setEnabled(true);
    setEnabled(false);
  }
  const int count = int(route->patrolPoints.size());
  if (nextPatrolPoint < 0 || nextPatrolPoint >= count) nextPatrolPoint = 0;
  PatrolPoint* point = route->patrolPoints[size_t(nextPatrolPoint)].get();
  if (!point) {
    if (!warned_) eng::logError("HelicopterBehaviour on '" + gameObject().name + "': its route lost a point; it hovers");
    warned_ = true;
    return;
  }
  const eng::Vec3 offset = point->position - me.position();
  if (glm::dot(offset, offset) < patrolPointRadius * patrolPointRadius) {
    nextPatrolPoint += patrolDirection;
    if (nextPatrolPoint < 0) {
      nextPatrolPoint = 1;
      patrolDirection = 1;
    } else if (nextPatrolPoint >= count) {
      if (route->pingPong && count > 1) {
        patrolDirection = -1;
        nextPatrolPoint = count - 2;
      } else {
        // A loop starts over; a one-point back-and-forth route holds at its point (it would
        // step to index -1).
        nextPatrolPoint = 0;
      }
    }
  }
  if (glm::length(offset) > 1e-5f)
    me.setRotation(eng::nlerp(me.rotation(), eng::lookRotation(glm::normalize(offset)), dt * angularSpeed));
  me.setPosition(me.position() + glm::normalize(me.forward()) * dt * moveSpeed);
}

void HelicopterBehaviour::describe(eng::Describe<HelicopterBehaviour>& d) {
  d.field("Target", &HelicopterBehaviour::Target)
      .field("patrolRoute", &HelicopterBehaviour::patrolRoute)
      .field("patrolPointRadius", &HelicopterBehaviour::patrolPointRadius)
      .field("moveSpeed", &HelicopterBehaviour::moveSpeed)
      .field("angularSpeed", &HelicopterBehaviour::angularSpeed);
}

}  // namespace game
