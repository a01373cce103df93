#include "weapons/mover_guide_missile.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "state/player_form.h"

namespace game {

ENG_REGISTER(MoverGuideMissile);

void MoverGuideMissile::describe(eng::Describe<MoverGuideMissile>& d) { d.base<HomingMover>(); }

void MoverGuideMissile::awake() {
  HomingMover::awake();
  // Fired at the player as it is now: the object named "Player" when the missile is made.
  Target = namedPlayerObject(world());
}

eng::Vec3 MoverGuideMissile::aimPoint(const eng::GameObject& target) const {
  return target.transform().position() + eng::Vec3(0, 2, 0);
}

// Only the spin is cleared; the linear velocity is left as it was.
void MoverGuideMissile::targetLost() {
  if (eng::Rigidbody* rb = gameObject().get<eng::Rigidbody>()) rb->setAngularVelocity(eng::Vec3(0));
}

}  // namespace game
