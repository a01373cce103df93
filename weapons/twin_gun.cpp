/*
 * Runs the trigger, timing and magazine of a two-muzzle weapon and leaves the rounds to the
 * derived class. A press and each fixed step with the trigger held both go through Fire. It checks
 * the interval, then the magazine, and only then calls launch.
 */
#include "weapons/twin_gun.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "weapons/damage_base.h"
#include "weapons/weapon_base.h"

namespace game {

void TwinGun::SetTriggerState(bool fire) {
  if (fire == isFireing) return;
  isFireing = fire;
  if (fire) Fire();
}

void TwinGun::fixedUpdate() {
  if (isFireing) Fire();
}

void TwinGun::Reload() {
  bulletCount = bulletCapacity;
  playOnce(reloadSound);
}

void TwinGun::Fire() {
  const float now = world().time().time;
  if (now - lastShotTime < shotInterval) return;
  // Stamped before the magazine check, so empty clicks are spaced like shots: with 0.175, a try at
  // 10.0 blocks one at 10.1 and allows one at 10.2.
  lastShotTime = now;
  if (!unlimitedAmmo) {
    if (bulletCount <= 0) {
      playOnce(emptySound);
      return;
    }
    // One round pays for the whole launch, so 40 rounds give 40 pairs.
    bulletCount -= 1;
  }
  launch();
  playOnce(shotSound);
}

eng::GameObject* TwinGun::spawnOwned(eng::GameObject& tmpl, eng::Vec3 at, eng::Quat rotation) {
  eng::GameObject* copy = world().instantiate(tmpl, at, rotation);
  if (!copy) return nullptr;
  // The topmost object becomes the owner, however deep the weapon sits in the hierarchy.
  eng::GameObject& root = transform().root()->gameObject();
  if (DamageBase* d = copy->get<DamageBase>()) d->Owner = &root;
  if (WeaponBase* w = copy->get<WeaponBase>()) w->Owner = &root;
  return copy;
}

void TwinGun::playOnce(const eng::Asset<eng::AudioClip>& clip) {
  if (!clip) return;
  if (eng::AudioSource* s = gameObject().get<eng::AudioSource>()) {
    s->loop = false;
    s->playOneShot(clip);
  }
}

void TwinGun::describe(eng::Describe<TwinGun>& d) {
  d.field("shotSound", &TwinGun::shotSound)
      .field("emptySound", &TwinGun::emptySound)
      .field("reloadSound", &TwinGun::reloadSound)
      .field("isFireing", &TwinGun::isFireing)
      .field("shotInterval", &TwinGun::shotInterval)
      .field("lastShotTime", &TwinGun::lastShotTime)
      .field("unlimitedAmmo", &TwinGun::unlimitedAmmo)
      .field("bulletCapacity", &TwinGun::bulletCapacity)
      .field("bulletCount", &TwinGun::bulletCount)
      .field("bulletpos", &TwinGun::bulletpos)
      .method("SetTriggerState", &TwinGun::SetTriggerState)
      .method("Reload", &TwinGun::Reload);
}

}  // namespace game
