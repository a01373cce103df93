// The excavator's twin bullet gun: each shot is a pair of bullets from its two muzzle points,
// scattered by `spread`, carrying the vehicle's velocity and pushed along the gun.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "weapons/twin_gun.h"

namespace game {

/// Twin-muzzle bullet gun.
class BulletCS : public TwinGun {
 public:
  eng::Ref<eng::GameObject> bullet;  ///< projectile template
  float spread = 0;                  ///< scatter of the shot direction
  float forceShoot = 0;              ///< push along the shot direction, newtons

  static void describe(eng::Describe<BulletCS>& d);

 protected:
  void launch() override;
};

}  // namespace game
