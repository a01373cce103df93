/*
 * Rebuilds the velocity at every fixed step from the forward axis and a stored speed, so turning
 * the object also turns its flight.
 */
#include "weapons/projectile_thrust.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace game {

ENG_REGISTER(ProjectileThrust);

void ProjectileThrust::start() { current_ = startSpeed; }

void ProjectileThrust::fixedUpdate() {
  const float dt = world().time().deltaTime;
  // Speed rises before it is used: with the defaults and a 0.02 s step, the first step already
  // flies at 11.2.
  current_ = std::min(speed, current_ + acceleration * dt);
  if (eng::Rigidbody* rb = gameObject().get<eng::Rigidbody>())
    rb->setVelocity(transform().forward() * current_);
  else
    transform().translate(transform().forward() * (current_ * dt), eng::Space::World);
}

void ProjectileThrust::describe(eng::Describe<ProjectileThrust>& d) {
  d.field("speed", &ProjectileThrust::speed)
      .field("startSpeed", &ProjectileThrust::startSpeed)
      .field("acceleration", &ProjectileThrust::acceleration);
}

}  // namespace game
