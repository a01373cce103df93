// The on-screen fire controls of the HUD: the fire, missile, reload and weapon buttons press
// the triggers of whichever player form is in play (its WeaponTrigger rigs and its
// GunShooter), so the HUD needs no link into the form prefabs. Buttons a form cannot use
// are hidden while it is in play.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Fire buttons of the combat HUD.
class CombatButtons : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> missileButton;  ///< shown while a form with a missile trigger is in play
  eng::Ref<eng::GameObject> weaponButton;   ///< shown while a form with a weapon selector is in play
  eng::Ref<eng::GameObject> reloadButton;   ///< shown while a form with reloadable guns is in play

  void FireDown() { fire("WeaponFire", true); }
  void FireUp() { fire("WeaponFire", false); }
  void MissileDown() { fire("WeaponMissile", true); }
  void MissileUp() { fire("WeaponMissile", false); }
  /// Reloads the guns of the form in play.
  void Reload();
  /// Selects the next launcher of the form in play.
  void NextWeapon();

  void update() override;
  static void describe(eng::Describe<CombatButtons>& d);

 private:
  void fire(const char* button, bool down);
};

}  // namespace game
