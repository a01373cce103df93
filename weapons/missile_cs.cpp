/*
 * Hands spawnPair the missile template and a callback that ignores the launch point and returns
 * the rack's rotation.
 */
#include "weapons/missile_cs.h"

namespace game {

ENG_REGISTER(MissileCS);

void MissileCS::launch() {
  const eng::Quat along = transform().rotation();
  (void)spawnPair(missileObj.get(), [along](const eng::Transform&) { return along; });
}

void MissileCS::describe(eng::Describe<MissileCS>& d) { d.base<TwinGun>().field("missileObj", &MissileCS::missileObj); }

}  // namespace game
