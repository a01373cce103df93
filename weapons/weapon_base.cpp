/*
 * Publishes the shared weapon fields by name; WeaponLauncher pulls them in through its base call,
 * so a changed string here changes there too.
 */
#include "weapons/weapon_base.h"

namespace game {

ENG_REGISTER(WeaponBase);

void WeaponBase::describe(eng::Describe<WeaponBase>& d) {
  d.field("Owner", &WeaponBase::Owner)
      .field("Target", &WeaponBase::Target)
      .field("TargetTag", &WeaponBase::TargetTag)
      .field("RigidbodyProjectile", &WeaponBase::RigidbodyProjectile)
      .field("TorqueSpeedAxis", &WeaponBase::TorqueSpeedAxis)
      .field("TorqueObject", &WeaponBase::TorqueObject);
}

}  // namespace game
