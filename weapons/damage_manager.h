// Hit points of aircraft, drones and helicopters: every hit spawns the hit effect, lowers
// HP, starts the smoke below 60, feeds the unit's health bar (through its "InitHealth" and
// "RecvHealthVal" messages) and, at 0, leaves the wreck (or the splash or ground blast of the
// projectile that killed it) and removes the unit. Damage calls ApplyDamage; the damage door's
// TakeDamage is the same hit.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "state/damageable.h"

namespace game {

/// Hit points of an aircraft, drone or helicopter.
class DamageManager : public eng::Behaviour, public Damageable {
 public:
  std::vector<eng::Asset<eng::AudioClip>> HitSound;  ///< one played at random on every hit
  eng::Ref<eng::GameObject> Effect;                  ///< wreck or explosion left on death; optional
  int HP = 100;                                      ///< hit points
  std::vector<eng::Ref<eng::GameObject>> paticle;    ///< 0 death on water, 1 on ground, 2 smoke, 4 hit effect

  /// Takes `damage`; `killer` is the projectile's object.
  void ApplyDamage(int damage, eng::GameObject* killer);
  /// ApplyDamage, through the damage door.
  void TakeDamage(int amount, eng::GameObject* source) override { ApplyDamage(amount, source); }
  /// True once HP has reached 0 (the unit is being removed).
  bool IsDead() const override { return HP <= 0; }

  void start() override;
  static void describe(eng::Describe<DamageManager>& d);

 private:
  void Dead();
  eng::GameObject* particle(size_t i) const { return i < paticle.size() ? paticle[i].get() : nullptr; }
};

}  // namespace game
