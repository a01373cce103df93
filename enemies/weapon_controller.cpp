/*
 * Passes a launch order to one launcher, chosen by index or by CurrentWeapon, and ignores a bad
 * index or an empty entry.
 */
#include "enemies/weapon_controller.h"

#include "weapons/weapon_launcher.h"

namespace game {

ENG_REGISTER(WeaponController);

void WeaponController::describe(eng::Describe<WeaponController>& d) {
  d.field("WeaponLists", &WeaponController::WeaponLists)
      .field("CurrentWeapon", &WeaponController::CurrentWeapon)
      .method("LaunchWeapon", static_cast<void (WeaponController::*)(int)>(&WeaponController::LaunchWeapon))
      .method("SwitchWeapon", &WeaponController::SwitchWeapon);
}

void WeaponController::LaunchWeapon(int index) {
  if (index < 0 || index >= int(WeaponLists.size())) return;
  if (WeaponLauncher* w = WeaponLists[size_t(index)].get()) w->Shoot();
}

void WeaponController::LaunchWeapon() { LaunchWeapon(CurrentWeapon); }

void WeaponController::SwitchWeapon() {
  CurrentWeapon += 1;
  // Three launchers give 0, 1, 2, 0; an empty list keeps the index at 0.
  if (CurrentWeapon >= int(WeaponLists.size())) CurrentWeapon = 0;
}

}  // namespace game
