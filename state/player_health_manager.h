// The player's health on one player form (robot, excavator, jet): hits from projectiles,
// collisions and gunmen lower the one health value of the level (GameManager), the form's
// bar shows it, and the hit that empties it plays the death sound and loses the level.
// Called by the impact component Damage, the terrorists' attack loop and the jet. As a
// receiver of the damage door every hit costs the share of OnDamage, whatever its amount.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "state/damageable.h"

namespace game {

/// Health of the player, shared by every form; one component per form.
class PlayerHealthManager : public eng::Behaviour, public Damageable {
 public:
  eng::Ref<eng::Image> PlayerHealth;  ///< filled image whose fill amount (0..1) shows the health; optional

  /// A hit by a projectile or a collision: 0.03 on a form named "excavator", else 0.01.
  void OnDamage();
  /// A gunshot of a terrorist: 0.0006.
  void OnDamageBullet();

  bool dead() const { return isdead; }

  /// A hit through the damage door: OnDamage (the amount does not change the share).
  void TakeDamage(int amount, eng::GameObject* source) override;
  /// True once the player's health, shared by every form, is 0 or below.
  bool IsDead() const override;

  void start() override;
  static void describe(eng::Describe<PlayerHealthManager>& d);

 private:
  void hurt(float d);
  bool isdead = false;
};

}  // namespace game
