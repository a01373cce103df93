#include "enemies/ai_destroyed_turret.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace game {

ENG_REGISTER(AIDestroyedTurret);

void AIDestroyedTurret::awake() {
  if (!gameObject().get<eng::Rigidbody>()) {
    pushed_ = true;
    eng::logError("AIDestroyedTurret on '" + gameObject().name + "': no rigid body to throw up");
  }
}

// The push is a force for one physics step: it is given in the first step after the wreck
// appears, once its body has joined the simulation with its shape and mass.
void AIDestroyedTurret::fixedUpdate() {
  if (pushed_) return;
  pushed_ = true;
  if (eng::Rigidbody* rb = gameObject().get<eng::Rigidbody>())
    rb->addForce(eng::Vec3(0, 100 * world().time().fixedDeltaTime, 0), eng::ForceMode::Impulse);
}

void AIDestroyedTurret::describe(eng::Describe<AIDestroyedTurret>&) {}

}  // namespace game
