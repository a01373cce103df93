/*
 * Fades an effect by scaling its emitters down a little each frame and removes the object when its
 * timer runs out. The timer is spawnTime plus life, and awake(), setLife() and a fall below the
 * height limit all restart it. While always is set, both the fade and the removal are held back.
 */
#include "weapons/flame_destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_emitter.h"

namespace game {

ENG_REGISTER(flameDestroy);

namespace {
// Shrinks every emitter on `go` and below it, inactive ones included.
void shrinkEmitters(const eng::GameObject& go, float k) {
  for (const auto& c : go.components())
    if (!c->isDestroyed())
      if (eng::ParticleEmitter* e = eng::fastCast<eng::ParticleEmitter>(c.get())) {
        // Each call keeps the fraction 1 - k: with smooth 0.3 and a 0.02 s frame, k is 0.006 and a
        // size of 1 becomes 0.994.
        e->minSize = eng::lerp(e->minSize, 0.f, k);
        e->maxSize = eng::lerp(e->maxSize, 0.f, k);
        e->minEnergy = eng::lerp(e->minEnergy, 0.f, k);
        e->maxEnergy = eng::lerp(e->maxEnergy, 0.f, k);
      }
  for (const eng::Transform* ch : go.transform().children()) shrinkEmitters(ch->gameObject(), k);
}
}  // namespace

void flameDestroy::awake() {
  spawnTime = world().time().time;
  seakTime = 0.4f * life;
}

void flameDestroy::setLife(float mylife) {
  life = mylife;
  spawnTime = world().time().time;
}

void flameDestroy::update() {
  const float now = world().time().time;
  if (!always) {
    shrinkEmitters(gameObject(), world().time().deltaTime * smooth);
  }
  if (now > spawnTime + life && !always) world().destroy(gameObject());
  // This repeats every frame down there, so for a positive life the expiry test above stays false,
  // while clearing always lets the shrinking begin.
  if (transform().position().y < -26.5f) {
    always = false;
    spawnTime = now;
  }
}

void flameDestroy::describe(eng::Describe<flameDestroy>& d) {
  d.field("always", &flameDestroy::always)
      .field("life", &flameDestroy::life)
      .field("smooth", &flameDestroy::smooth)
      .field("spawnTime", &flameDestroy::spawnTime)
      .field("seakTime", &flameDestroy::seakTime)
      .method("setLife", &flameDestroy::setLife);
}

}  // namespace game
