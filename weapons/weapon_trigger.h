// Binds a player form's trigger-held guns (BulletCS, MissileCS, GunShooter) to the virtual
// buttons of assets/input.json: pressing the fire button presses their triggers, releasing it
// releases them, the reload button reloads them. It sits on the form's launcher rig, so only
// the form in play answers; the HUD's on-screen buttons call the same methods directly.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

/// Virtual-button trigger of a set of guns.
class WeaponTrigger : public eng::Behaviour {
 public:
  std::string fireButton = "WeaponFire";       ///< virtual button that holds the triggers
  std::string reloadButton = "WeaponReload";   ///< virtual button that reloads; empty for none
  std::vector<eng::Ref<eng::Component>> guns;  ///< components with SetTriggerState(bool) and Reload()

  /// Presses or releases every gun's trigger.
  void SetTriggerState(bool fire);
  /// Reloads every gun.
  void Reload();

  void update() override;
  void onDisable() override;
  static void describe(eng::Describe<WeaponTrigger>& d);

 private:
  bool held_ = false;
};

}  // namespace game
