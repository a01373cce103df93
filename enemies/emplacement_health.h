// Hit points of a fixed enemy position (a gun nest, a missile launcher, a mortar, a turret):
// the player's rounds reach it through the damage door; at 0 it explodes, leaves its wreck
// in its place and is removed, its guns and minimap marker with it. It is no objective.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "state/damageable.h"

namespace game {

/// Health, explosion and wreck of an emplacement.
class EmplacementHealth : public eng::Behaviour, public Damageable {
 public:
  float health = 100;                         ///< hit points; destroyed at 0 or below
  eng::Ref<eng::GameObject> explosionEffect;  ///< explosion template spawned at death (removed after 3 s); optional
  eng::Ref<eng::GameObject> wreck;            ///< wreck template left in its place; optional
  eng::Ref<eng::Transform> healthBar;         ///< bar scaled in x by the share of health left; optional

  void TakeDamage(int amount, eng::GameObject* source) override;
  bool IsDead() const override { return dead_; }

  void awake() override;
  static void describe(eng::Describe<EmplacementHealth>& d);

 private:
  bool dead_ = false;
  float startHealth_ = 0;
  eng::Vec3 barScale_{1};
};

}  // namespace game
