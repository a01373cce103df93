// The common ground of everything that fires or steers a projectile: the player's and the
// enemies' launchers (WeaponLauncher) and the homing movers of guided missiles. It holds who
// fires, what is aimed at, which tags count as targets and the spin given to a turning part.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// Base of launchers and homing missile movers.
class WeaponBase : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Owner;              ///< who fires; launchers default it to their root object
  eng::Ref<eng::GameObject> Target;             ///< what the weapon is aimed at (homing movers)
  std::vector<std::string> TargetTag{"Enemy"};  ///< tags of the objects a seeker may lock on to
  bool RigidbodyProjectile = false;             ///< copies take the owner's velocity when both have bodies
  eng::Vec3 TorqueSpeedAxis{0, 0, 0};           ///< degrees per second given to TorqueObject on each shot
  eng::Ref<eng::GameObject> TorqueObject;       ///< part spun on each shot (a minigun's barrels); optional

  static void describe(eng::Describe<WeaponBase>& d);
};

}  // namespace game
