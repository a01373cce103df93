/*
 * Does all its work once, in start(): it collects the colliders in range, plays a sound at the
 * centre and then pushes the bodies those colliders belong to.
 */
#include "weapons/explosion.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace game {

ENG_REGISTER(Explosion);

void Explosion::start() {
  const eng::Vec3 at = transform().position();
  const std::vector<eng::Collider*> hits = eng::Physics::of(world()).overlapSphere(at, float(Radius));
  if (!Sounds.empty())
    eng::Audio::playClipAtPoint(world(), Sounds[size_t(world().random().range(0, int(Sounds.size())))], at);
  // Colliders without an attached body are skipped, and the falloff uses the same radius as the
  // search.
  for (eng::Collider* c : hits)
    if (eng::Rigidbody* rb = c->attachedRigidbody())
      rb->addExplosionForce(float(Force), at, float(Radius), 3, eng::ForceMode::Force);
}

void Explosion::describe(eng::Describe<Explosion>& d) {
  d.field("Force", &Explosion::Force).field("Radius", &Explosion::Radius).field("Sounds", &Explosion::Sounds);
}

}  // namespace game
