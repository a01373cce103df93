/*
 * Carries a hit from ApplyDamage() through to the removal of the unit. Each call runs in a fixed
 * order: hit effect, HP, smoke, health message, sound and, once HP is zero or less, Dead().
 * Effects come from the paticle list through particle(), which yields null for a missing slot, so
 * a short list costs only the visuals.
 */
#include "weapons/damage_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"

namespace game {

ENG_REGISTER(DamageManager);

void DamageManager::start() { eng::sendMessage(gameObject(), "InitHealth", float(HP)); }

void DamageManager::ApplyDamage(int damage, eng::GameObject* killer) {
  const eng::Vec3 at = transform().position();
  if (eng::GameObject* fx = particle(4)) {
    if (eng::GameObject* copy = world().instantiate(*fx, at, eng::Quat{1, 0, 0, 0})) world().destroy(*copy, 2);
  } else {
    eng::logError("DamageManager: " + gameObject().name + " has no hit effect (paticle 4)");
  }
  HP -= damage;
  // The test uses the lowered value: a hit from 65 to 60 starts no smoke, one from 65 to 59 does.
  if (HP < 60)
    if (eng::GameObject* smoke = particle(2))
      for (eng::ParticleSystem* ps : smoke->getAllInChildren<eng::ParticleSystem>(true)) {
        ps->emission = true;
        // Later hits come through here again, so a system that is already emitting is not
        // restarted.
        if (!ps->isEmitting()) ps->play();
      }
  eng::sendMessage(gameObject(), "RecvHealthVal", float(HP));
  if (!HitSound.empty())
    eng::Audio::playClipAtPoint(world(), HitSound[size_t(world().random().range(0, int(HitSound.size())))], at);
  if (HP <= 0) {
    eng::GameObject* ground = nullptr;
    if (killer && killer->compareTag("water"))
      ground = particle(0);
    else if (killer && killer->compareTag("Terrain"))
      ground = particle(1);
    if (killer && (killer->compareTag("water") || killer->compareTag("Terrain"))) {
      if (ground) world().instantiate(*ground, at, eng::Quat{1, 0, 0, 0});
      // Clearing Effect makes Dead() skip the wreck, even when the slot for the water or ground
      // effect is empty.
      Effect = nullptr;
    }
    Dead();
  }
}

void DamageManager::Dead() {
  if (eng::GameObject* fx = Effect.get()) {
    eng::Vec3 at = transform().position();
    if (fx->name == "f16a_Dead_off") at.y += 2;
    if (eng::GameObject* copy = world().instantiate(*fx, at, transform().rotation())) {
      eng::Rigidbody* mine = gameObject().get<eng::Rigidbody>();
      eng::Rigidbody* theirs = copy->get<eng::Rigidbody>();
      // The wreck carries on with the unit's speed, which needs a rigid body on both objects.
      if (mine && theirs) theirs->setVelocity(mine->velocity());
    }
  }
  world().destroy(gameObject());
}

void DamageManager::describe(eng::Describe<DamageManager>& d) {
  d.field("HitSound", &DamageManager::HitSound)
      .field("Effect", &DamageManager::Effect)
      .field("HP", &DamageManager::HP)
      .field("paticle", &DamageManager::paticle);
}

}  // namespace game
