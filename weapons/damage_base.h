// The common ground of impact components: what a projectile leaves where it ends (an effect,
// or a splash on water), who fired it (set by the launcher; the owner's collider is never
// hit), how much damage it carries and which tags it is meant for. Damage builds on it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Base of the impact component of projectiles.
class DamageBase : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Effect;             ///< template spawned where the projectile ends; optional
  eng::Ref<eng::GameObject> waterEffecet;       ///< template spawned instead when it ends on water; optional
  float LifeTimeEffect = 3;                     ///< seconds before the spawned effect copy is removed
  eng::Ref<eng::GameObject> Owner;              ///< who fired it; contacts with its collider are ignored
  int Damage = 1;                               ///< amount delivered to DamageManager and DamageControl
  std::vector<std::string> TargetTag{"Enemy"};  ///< tags it is meant for; the impact rules do not read it

  static void describe(eng::Describe<DamageBase>& d);
};

}  // namespace game
