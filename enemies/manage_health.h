// Hit points and death of a patrol truck or boat. The player's rounds reach it through the
// damage door; when its health is gone it bursts into explosions at its explosion points,
// stops patrolling and shooting, and sinks rolling until it is removed below -10 m. A
// "Bullet" round that touches the dead hulk sets off its explosions again.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"
#include "state/damageable.h"

namespace game {

/// Death and wreck of a patrol vehicle.
class ManageHealth : public eng::Behaviour, public Damageable {
 public:
  float health = 0;                                    ///< hit points; the vehicle dies at 0 or below
  eng::Ref<eng::GameObject> explosionEffect;           ///< explosion template, one copy per point, 3 s
  std::vector<eng::Ref<eng::Transform>> explosionPos;  ///< where the explosions appear (they ride on the wreck)
  eng::Ref<eng::Transform> healthBar;                  ///< bar scaled in x by the share of health left; optional

  void TakeDamage(int amount, eng::GameObject* source) override;
  bool IsDead() const override { return deadFlag; }

  void awake() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& other) override;
  static void describe(eng::Describe<ManageHealth>& d);

 private:
  void bulletContact(const eng::GameObject& other);
  void Dead();
  bool deadFlag = false;
  float startHealth_ = 0;
  eng::Vec3 barScale_{1};
};

}  // namespace game
