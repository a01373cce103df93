/*
 * Deals melee damage over a short time window instead of at one instant. HitStart picks the limb
 * and arms the timer, fixedUpdate then tests a sphere around the limb on each step, and struck_
 * remembers who was hit until the next HitStart clears it.
 */
#include "hero/hero_melee_hit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "state/damageable.h"

namespace game {

ENG_REGISTER(HeroMeleeHit);

void HeroMeleeHit::describe(eng::Describe<HeroMeleeHit>& d) {
  d.field("fist", &HeroMeleeHit::fist)
      .field("foot", &HeroMeleeHit::foot)
      .field("damage", &HeroMeleeHit::damage)
      .field("radius", &HeroMeleeHit::radius)
      .field("hitTime", &HeroMeleeHit::hitTime)
      .field("hitLayers", &HeroMeleeHit::hitLayers)
      .method("HitStart", &HeroMeleeHit::HitStart)
      .method("HitEnd", &HeroMeleeHit::HitEnd);
}

void HeroMeleeHit::HitStart(int limb) {
  // Any number other than 1 selects the fist.
  limb_ = (limb == 1 ? foot : fist).get();
  if (!limb_) return;
  open_ = hitTime;
  struck_.clear();
}

void HeroMeleeHit::HitEnd() {
  open_ = 0;
  limb_ = nullptr;
}

void HeroMeleeHit::fixedUpdate() {
  if (open_ <= 0) return;
  // Time is taken off before the test, so even a hitTime shorter than one step gets one test.
  open_ -= world().time().deltaTime;
  if (!limb_) return;
  const eng::Transform& self = transform();
  for (eng::Collider* c : eng::Physics::of(world()).overlapSphere(limb_->position(), radius, hitLayers)) {
    eng::Transform& t = c->transform();
    // The robot's own colliders can lie within reach of its limb and must not take the hit.
    if (&t == &self || t.isChildOf(self)) continue;
    // Damage goes to the struck body's object (an enemy's limb collider counts for the enemy).
    eng::GameObject& target = c->attachedRigidbody() ? c->attachedRigidbody()->gameObject() : c->gameObject();
    // A body with several colliders turns up once for each of them; this keeps it to one hit.
    if (std::find(struck_.begin(), struck_.end(), &target) != struck_.end()) continue;
    struck_.push_back(&target);
    damageAll(target, damage, &gameObject());
  }
  if (open_ <= 0) limb_ = nullptr;
}

}  // namespace game
