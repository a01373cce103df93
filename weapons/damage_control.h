// The damage relay of a ground target (an enemy walker): what hits it arrives as
// ApplyDamage (a direct call of Damage or the "ApplyDamage" message) and player bullets that
// touch it, and it hands the amount on as the message "SetDamage" to its own object, where the
// walker takes it. While the walker lives it turns to face `Tank`.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"

namespace game {

/// Relay of damage to the components of a ground target.
class DamageControl : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Tank;  ///< object turned to in yaw; optional
  float damage = 0;                ///< not used

  /// Sends "SetDamage" with `damage` to every component of this object.
  void ApplyDamage(int damage);
  /// True once the walker on this object is dead (or gone).
  bool targetDead() const;

  void awake() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& other) override;
  static void describe(eng::Describe<DamageControl>& d);

 private:
  void bulletContact(eng::GameObject& other);
  eng::Ref<eng::Component> sd;  // the walker on this object, found by its type name
};

}  // namespace game
