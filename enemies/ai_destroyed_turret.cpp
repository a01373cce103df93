#include "enemies/ai_destroyed_turret.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace game {

ENG_REGISTER(AIDestroyedTurret);

void AIDestroyedTurret::awake() {
  eng::Rigidbody* rb = gameObject().get<eng::Rigidbody>();
  if (!rb) {
    eng::logError("AIDestroyedTurret on '" + gameObject().name + "': no rigid body to throw up");
    return;
  }
  // A force for one physics step, given as the impulse it amounts to: a wreck that has just
  // appeared joins the simulation only at the next step, which would drop a plain force. It
  // acts at the body's own position, so it gives no spin.
  rb->addForce(eng::Vec3(0, 100 * world().time().fixedDeltaTime, 0), eng::ForceMode::Impulse);
}

void AIDestroyedTurret::describe(eng::Describe<AIDestroyedTurret>&) {}

}  // namespace game
