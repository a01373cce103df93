// The excavator's twin missile rack: each shot is a pair of missiles from its two launch
// points, along the rack; the missiles fly by their own mover.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "weapons/twin_gun.h"

namespace game {

/// Twin missile rack.
class MissileCS : public TwinGun {
 public:
  eng::Ref<eng::GameObject> missileObj;  ///< projectile template

  static void describe(eng::Describe<MissileCS>& d);

 protected:
  void launch() override;
};

}  // namespace game
