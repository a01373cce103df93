/*
 * Binds the settings that impact components share to the names reflection knows them by, so a
 * member and its string can differ.
 */
#include "weapons/damage_base.h"

namespace game {

ENG_REGISTER(DamageBase);

void DamageBase::describe(eng::Describe<DamageBase>& d) {
  d.field("Effect", &DamageBase::Effect)
      .field("waterEffecet", &DamageBase::waterEffecet)
      .field("LifeTimeEffect", &DamageBase::LifeTimeEffect)
      .field("Owner", &DamageBase::Owner)
      .field("Damage", &DamageBase::Damage)
      .field("TargetTag", &DamageBase::TargetTag);
}

}  // namespace game
