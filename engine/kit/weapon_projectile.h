// A projectile of the weapon package: it flies straight along its forward axis at a fixed
// speed and, on its first contact (collision or trigger), sends the named message
// "ApplyDamage" with its damage to every component of the object it hit, spawns its impact
// effect and removes itself. It also goes after its lifetime. The shooter is never hit.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace eng {

/// Straight-flying projectile that delivers "ApplyDamage".
class WeaponProjectile : public Behaviour {
 public:
  float speed = 80;          ///< metres per second along its forward axis, >= 0
  int damage = 10;           ///< sent with "ApplyDamage"
  float lifetime = 5;        ///< seconds before it removes itself; 0 for never
  Ref<GameObject> effect;    ///< template spawned at the impact point (optional)
  float effectLifetime = 3;  ///< seconds before the spawned effect goes; 0 keeps it
  Ref<GameObject> owner;     ///< the shooter; it and its children are never hit

  /// Delivers the hit to `other` (what the contact callbacks call); false when it was
  /// ignored (the owner, or a second contact after the first).
  bool hit(GameObject& other);
  bool hasHit() const { return hit_; }

  void update() override;
  void onCollisionEnter(const Collision& c) override;
  void onTriggerEnter(Collider& other) override;
  static void describe(Describe<WeaponProjectile>& d);

 private:
  bool hit_ = false;
  float age_ = 0;  // seconds of game time flown
};

}  // namespace eng
