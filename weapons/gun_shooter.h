// The robot's weapon selector: five launchers, one selected at a time through the virtual
// buttons "Gun1".."Gun5" (or the HUD's weapon button), its name shown in the text object
// "infotext"; the selected launcher fires every frame while the fire control is held (the
// "WeaponFire" button, or the HUD fire button through SetTriggerState). The pointer is not a
// trigger of its own: it also works every on-screen control, and a press on one must not fire.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Selects one of five launchers and fires it while the trigger is held.
class GunShooter : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> Guns;  ///< objects with a WeaponLauncher each
  int CurrentGun = 0;                           ///< selected entry, 0..4
  bool Shooting = false;                        ///< the trigger is held
  int CoolDown = 0;                             ///< not used

  /// Name of weapon `i` (0..4) as "infotext" shows it.
  static const char* weaponName(int i);
  /// Selects weapon `i` (0..4) and shows its name.
  void SelectGun(int i);
  /// The next weapon, round the five (the HUD's weapon button and the gamepad).
  void NextGun();
  /// Presses or releases the trigger (the HUD's fire button).
  void SetTriggerState(bool fire);

  void start() override;
  void update() override;
  void onDisable() override;
  static void describe(eng::Describe<GunShooter>& d);
};

}  // namespace game
