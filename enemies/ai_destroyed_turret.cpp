#include "enemies/ai_destroyed_turret.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

namespace game {

ENG_REGISTER(AIDestroyedTurret);

void AIDestroyedTurret::awake() {
  eng::Rigidbody* rb = gameObject().get<eng::Rigidbody>();
  if (!rb) {
    eng::logError("AIDestroyedTurret on '" + gameObject().name + "': no rigid body to throw up");
    return;
  }
  rb->addForceAtPosition(eng::Vec3(0, 100, 0), transform().position(), eng::ForceMode::Force);
}

void AIDestroyedTurret::describe(eng::Describe<AIDestroyedTurret>&) {}

}  // namespace game
