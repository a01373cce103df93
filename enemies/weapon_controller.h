// The weapon holder of an enemy aircraft: the launchers it carries. The AIController fires
// the selected one through LaunchWeapon(index); the launcher's own rate and ammunition rules
// decide whether a shot leaves.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

class WeaponLauncher;

/// Launchers of an aircraft.
class WeaponController : public eng::Behaviour {
 public:
  std::vector<eng::Ref<WeaponLauncher>> WeaponLists;  ///< the launchers, designer-set
  int CurrentWeapon = 0;                              ///< index used by LaunchWeapon()

  /// Fires launcher `index` once if it exists.
  void LaunchWeapon(int index);
  /// Fires the current launcher.
  void LaunchWeapon();
  /// Next launcher, wrapping to 0.
  void SwitchWeapon();

  static void describe(eng::Describe<WeaponController>& d);
};

}  // namespace game
