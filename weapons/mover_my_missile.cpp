/*
 * Gives HomingMover an aim point that tilts with the target: over an upside-down target it lies 2
 * m below.
 */
#include "weapons/mover_my_missile.h"

namespace game {

ENG_REGISTER(MoverMYMissile);

void MoverMYMissile::describe(eng::Describe<MoverMYMissile>& d) { d.base<HomingMover>(); }

eng::Vec3 MoverMYMissile::aimPoint(const eng::GameObject& target) const {
  return target.transform().position() + target.transform().up() * 2.f;
}

}  // namespace game
