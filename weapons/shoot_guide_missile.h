// The missile launcher of an emplacement or an aircraft: while its owner allows fire
// (`shootable`) it sends a homing missile every shootInterval and, between them, a pair of
// bullets from its two gun muzzles with their flashes. The missile timer runs on while fire
// is off, so a missile may leave in the first frame fire is allowed again.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/particle_system.h"

namespace game {

/// Missiles and paired bullets at the player form in use.
class ShootGuideMissile : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> target;                       ///< not used
  eng::Ref<eng::Transform> shootPos;                     ///< missile muzzle
  eng::Ref<eng::GameObject> missile;                     ///< missile template
  eng::Ref<eng::GameObject> bullet;                      ///< bullet template
  bool shootable = false;                                ///< fire allowed; set by the owner
  std::vector<eng::Ref<eng::Transform>> shootBulletPos;  ///< gun muzzles; entries 0 and 1 fire
  float shootInterval = 3;                               ///< seconds between missiles
  float lastShootTime = 0;                               ///< game time of the last missile, seconds
  float shootBulletInterval = 0.3f;                      ///< seconds between bullet pairs
  float lastShootBulletTime = 0;                         ///< game time of the last pair, seconds
  eng::Ref<eng::Transform> targetTrans;                  ///< the player form aimed at (the one in use)
  std::vector<eng::Ref<eng::ParticleSystem>> muzzles;    ///< flashes of gun muzzles 0 and 1

  void start() override;
  void update() override;
  static void describe(eng::Describe<ShootGuideMissile>& d);

 private:
  void flashes(bool on);
  bool ready();
  bool complained_ = false;
};

}  // namespace game
