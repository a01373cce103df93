// The HUD's ammunition counters: three texts that show, for the player form in play, the
// rounds left and the magazine size of its bullets, its missiles and its guided missiles (the
// robot's selected launcher, the excavator's gun and rack), with "RELOAD" while a launcher
// reloads or a gun is empty. Sits in the CombatHud.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "weapons/bullet_cs.h"
#include "weapons/gun_shooter.h"
#include "weapons/missile_cs.h"
#include "weapons/weapon_launcher.h"

namespace game {

/// Ammunition counters of the HUD.
class AmmoDisplay : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> infoText;       ///< the selector's weapon name ("infotext"); shown with the robot only
  eng::Ref<eng::Text> bulletText;           ///< bullets line
  eng::Ref<eng::Text> missileText;          ///< missiles line
  eng::Ref<eng::Text> guideText;            ///< guided missiles line
  eng::Ref<GunShooter> robotGuns;           ///< the robot's selector; its selected launcher is shown
  eng::Ref<BulletCS> excavatorGun;          ///< the excavator's gun
  eng::Ref<MissileCS> excavatorRack;        ///< the excavator's missile rack
  eng::Ref<WeaponLauncher> guidedLauncher;  ///< the robot's guided-missile launcher

  /// Text of one counter line: "LABEL n/max", "LABEL RELOAD" or "" when the weapon is not in play.
  static std::string line(const char* label, int n, int max, bool reloading);

  void update() override;
  static void describe(eng::Describe<AmmoDisplay>& d);
};

}  // namespace game
