// The damage relay of a ground target (an enemy walker): what hits it arrives as
// ApplyDamage (a direct call of Damage or the "ApplyDamage" message) and player bullets that
// touch it. It hands each hit to the receivers of the damage door on its own object (the
// walker) and sends it on as the message "SetDamage" for anything else listening there. While
// the walker lives it turns to face `Tank`.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"
#include "state/damageable.h"

namespace game {

/// Relay of damage to the components of a ground target.
class DamageControl : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Tank;  ///< object turned to in yaw; optional
  float damage = 0;                ///< not used

  /// One hit of `damage`: the receivers on this object take it, then "SetDamage" is sent.
  void ApplyDamage(int damage);
  /// The same, naming the projectile (or attacker) that dealt it.
  void ApplyDamage(int damage, eng::GameObject* source);
  /// True once the walker on this object is dead (or gone).
  bool targetDead() const;

  void awake() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& other) override;
  static void describe(eng::Describe<DamageControl>& d);

 private:
  void bulletContact(eng::GameObject& other);
  eng::Ref<eng::Component> sd;    // the walker on this object: the first receiver of the door there
  Damageable* sdDoor_ = nullptr;  // its door, valid while `sd` is
};

}  // namespace game
