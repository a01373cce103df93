#include "engine/kit/weapon_projectile.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace eng {

void WeaponProjectile::update() {
  if (hit_) return;
  float dt = world().time().deltaTime;
  // The lifetime is counted here rather than handed to a delayed destroy: a pending destroy
  // cannot be brought forward, and a hit must remove the projectile at once.
  age_ += dt;
  if (lifetime > 0 && age_ >= lifetime - 1e-5f) {
    world().destroy(gameObject());
    return;
  }
  if (speed > 0) transform().translate(transform().forward() * (speed * dt), Space::World);
}

bool WeaponProjectile::hit(GameObject& other) {
  if (hit_ || &other == &gameObject()) return false;
  if (GameObject* o = owner.get())
    if (&other == o || other.transform().isChildOf(o->transform())) return false;
  hit_ = true;
  Vec3 at = transform().position();
  Quat rot = transform().rotation();
  // The message may destroy what was hit; the projectile's own data is read before it.
  sendMessage(other, "ApplyDamage", damage);
  if (GameObject* fx = effect.get())
    if (GameObject* copy = world().instantiate(*fx, at, rot); copy && effectLifetime > 0)
      world().destroy(*copy, effectLifetime);
  world().destroy(gameObject());
  return true;
}

void WeaponProjectile::onCollisionEnter(const Collision& c) {
  if (c.gameObject) hit(*c.gameObject);
}

void WeaponProjectile::onTriggerEnter(Collider& other) { hit(other.gameObject()); }

void WeaponProjectile::describe(Describe<WeaponProjectile>& d) {
  d.field("speed", &WeaponProjectile::speed)
      .field("damage", &WeaponProjectile::damage)
      .field("lifetime", &WeaponProjectile::lifetime)
      .field("effect", &WeaponProjectile::effect)
      .field("effectLifetime", &WeaponProjectile::effectLifetime)
      .field("owner", &WeaponProjectile::owner);
}

ENG_REGISTER(WeaponProjectile);

}  // namespace eng
