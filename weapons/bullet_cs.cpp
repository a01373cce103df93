#include "weapons/bullet_cs.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "weapons/damage_base.h"
#include "weapons/magazine_shot.h"
#include "weapons/weapon_base.h"

namespace game {

ENG_REGISTER(BulletCS);

void BulletCS::SetTriggerState(bool fire) {
  if (fire == isFireing) return;
  isFireing = fire;
  if (fire) Fire();
}

void BulletCS::fixedUpdate() {
  if (isFireing) Fire();
}

void BulletCS::Reload() {
  bulletCount = bulletCapacity;
  playOnce(gameObject(), reloadSound);
}

void BulletCS::Fire() {
  if (!magazineShot(gameObject(), world().time().time, shotInterval, lastShotTime, unlimitedAmmo, bulletCount,
                    emptySound))
    return;
  eng::Random& rnd = world().random();
  const eng::Vec3 scatter{rnd.range(-spread, spread), rnd.range(-spread, spread), rnd.range(-spread, spread)};
  const eng::Vec3 dir = transform().forward() + scatter / 100.f * 0.2f;
  eng::GameObject& root = transform().root()->gameObject();
  eng::Rigidbody* rootBody = root.get<eng::Rigidbody>();
  if (eng::GameObject* tmpl = bullet.get())
    for (size_t k = 0; k < 2 && k < bulletpos.size(); ++k) {
      eng::Transform* at = bulletpos[k].get();
      if (!at) continue;
      eng::GameObject* copy = world().instantiate(*tmpl, at->position(), at->rotation());
      if (!copy) continue;
      copy->transform().setRotation(eng::lookRotation(dir));
      if (DamageBase* d = copy->get<DamageBase>()) d->Owner = &root;
      if (WeaponBase* w = copy->get<WeaponBase>()) w->Owner = &root;
      if (eng::Rigidbody* rb = copy->get<eng::Rigidbody>()) {
        if (rootBody) rb->setVelocity(rootBody->velocity());
        rb->addForce(dir * forceShoot);
      }
    }
  playOnce(gameObject(), shotSound);
}

void BulletCS::describe(eng::Describe<BulletCS>& d) {
  d.field("bullet", &BulletCS::bullet)
      .field("shotSound", &BulletCS::shotSound)
      .field("emptySound", &BulletCS::emptySound)
      .field("reloadSound", &BulletCS::reloadSound)
      .field("isFireing", &BulletCS::isFireing)
      .field("shotInterval", &BulletCS::shotInterval)
      .field("lastShotTime", &BulletCS::lastShotTime)
      .field("spread", &BulletCS::spread)
      .field("forceShoot", &BulletCS::forceShoot)
      .field("unlimitedAmmo", &BulletCS::unlimitedAmmo)
      .field("bulletCapacity", &BulletCS::bulletCapacity)
      .field("bulletCount", &BulletCS::bulletCount)
      .field("bulletpos", &BulletCS::bulletpos)
      .method("SetTriggerState", &BulletCS::SetTriggerState)
      .method("Reload", &BulletCS::Reload);
}

}  // namespace game
