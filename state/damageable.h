// The one way the game hurts something and asks whether it is dead. Every receiver of damage
// (walkers, the player's forms, aircraft, ground targets, patrol vehicles, turrets,
// helicopters) implements it; the named messages ("ApplyDamage", "SetDamage") and the impact
// component's name and tag routing are thin entries to it.
//
// A relay (DamageControl) is not a receiver: it hands each hit to the receivers on its own
// object through damageAll and then sends "SetDamage" for anything else listening there. So a
// receiver never answers "SetDamage" itself, and one that answers the "ApplyDamage" message
// leaves it to a relay on the same object (which gets the same message), or a hit would cost
// it twice.
#pragma once

#include <vector>

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace game {

/// A component that takes hit points.
class Damageable {
 public:
  /// Takes `amount` hit points; `source` is the projectile's (or attacker's) object, or null.
  virtual void TakeDamage(int amount, eng::GameObject* source) = 0;
  /// True once the receiver has died (a wreck may still stand in the scene).
  virtual bool IsDead() const = 0;

 protected:
  ~Damageable() = default;
};

/// `c` as a receiver of damage, or null when it takes none (or is destroyed).
Damageable* damageableOf(eng::Component& c);
/// The first component of `go` that takes damage, or null.
Damageable* damageableOf(const eng::GameObject& go);
/// Every component of `go` that takes damage, in the order of the object's components.
std::vector<Damageable*> damageablesOf(const eng::GameObject& go);
/// One hit of `amount` on `go`: every receiver on it but `except` takes it once, in the order
/// of the object's components (one removed by an earlier receiver is skipped). Returns how
/// many took it.
int damageAll(const eng::GameObject& go, int amount, eng::GameObject* source, const Damageable* except = nullptr);

}  // namespace game
