/*
 * Turns a held trigger into timed pairs of missiles. SetTriggerState tries a launch on the press
 * itself, and fixedUpdate keeps trying while the flag stays set. Both go through Fire, where
 * magazineShot keeps the interval, so the extra try on the press cannot beat the rate.
 */
#include "weapons/missile_cs.h"

#include "engine/core/world.h"
#include "weapons/damage_base.h"
#include "weapons/magazine_shot.h"
#include "weapons/weapon_base.h"

namespace game {

ENG_REGISTER(MissileCS);

void MissileCS::SetTriggerState(bool fire) {
  if (fire == isFireing) return;
  isFireing = fire;
  if (fire) Fire();
}

void MissileCS::fixedUpdate() {
  if (isFireing) Fire();
}

void MissileCS::Reload() {
  // Sets the count instead of adding to it: 12 left of 40 becomes 40, not 52.
  bulletCount = bulletCapacity;
  playOnce(gameObject(), reloadSound);
}

void MissileCS::Fire() {
  if (!magazineShot(gameObject(), world().time().time, shotInterval, lastShotTime, unlimitedAmmo, bulletCount,
                    emptySound))
    return;
  // The Owner is not part of the rack's launch; it is set here so that a missile leaving the
  // rack does not blow up on the vehicle that carries it.
  eng::GameObject& root = transform().root()->gameObject();
  // The round is already taken here, one for the whole pair, so 40 rounds give 40 launches.
  if (eng::GameObject* tmpl = missileObj.get())
    for (size_t k = 0; k < 2 && k < bulletpos.size(); ++k) {
      eng::Transform* at = bulletpos[k].get();
      if (!at) continue;
      // The muzzle gives only the position; the rotation is the rack's, so both missiles start out
      // parallel however the launch points are turned.
      eng::GameObject* copy = world().instantiate(*tmpl, at->position(), transform().rotation());
      if (!copy) continue;
      if (DamageBase* d = copy->get<DamageBase>()) d->Owner = &root;
      if (WeaponBase* w = copy->get<WeaponBase>()) w->Owner = &root;
    }
  playOnce(gameObject(), shotSound);
}

void MissileCS::describe(eng::Describe<MissileCS>& d) {
  d.field("missileObj", &MissileCS::missileObj)
      .field("shotSound", &MissileCS::shotSound)
      .field("emptySound", &MissileCS::emptySound)
      .field("reloadSound", &MissileCS::reloadSound)
      .field("isFireing", &MissileCS::isFireing)
      .field("shotInterval", &MissileCS::shotInterval)
      .field("lastShotTime", &MissileCS::lastShotTime)
      .field("unlimitedAmmo", &MissileCS::unlimitedAmmo)
      .field("bulletCapacity", &MissileCS::bulletCapacity)
      .field("bulletCount", &MissileCS::bulletCount)
      .field("bulletpos", &MissileCS::bulletpos)
      .method("SetTriggerState", &MissileCS::SetTriggerState)
      .method("Reload", &MissileCS::Reload);
}

}  // namespace game
