/*
 * Finds the unit behind a gun part by climbing its parents, and stamps owner and target on a
 * spawned round.
 */
#include "weapons/shot_owner.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "state/damageable.h"
#include "weapons/damage_base.h"
#include "weapons/weapon_base.h"

namespace game {

eng::GameObject& shooterOf(eng::GameObject& part) {
  for (eng::Transform* t = &part.transform(); t; t = t->parent()) {
    eng::GameObject& go = t->gameObject();
    // The part itself is tested first, so a turret with its own rigid body is returned instead of
    // the vehicle above it.
    if (go.get<eng::Rigidbody>() || damageableOf(go)) return go;
  }
  return part;
}

void signShot(eng::GameObject& shot, eng::GameObject& owner, eng::GameObject* target) {
  for (DamageBase* d : shot.getAllInChildren<DamageBase>(true)) d->Owner = &owner;
  for (WeaponBase* w : shot.getAllInChildren<WeaponBase>(true)) {
    w->Owner = &owner;
    // Without a target the mover keeps the Target it already had.
    if (target) w->Target = target;
  }
}

void playShotSound(const eng::Transform* muzzle) {
  if (!muzzle) return;
  if (eng::AudioSource* s = muzzle->gameObject().get<eng::AudioSource>(); s && s->clip) s->playOneShot(s->clip);
}

eng::Transform* findFormNamed(eng::World& w, std::string_view name) {
  if (eng::GameObject* go = w.find(name)) return &go->transform();
  // Reached only when the world's own lookup misses; the first match wins.
  for (eng::GameObject* go : w.liveObjects())
    if (go->name == name) return &go->transform();
  return nullptr;
}

}  // namespace game
