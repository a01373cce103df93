#include "weapons/damage.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "state/damageable.h"
#include "state/player_health_manager.h"
#include "weapons/damage_control.h"
#include "weapons/damage_manager.h"

namespace game {

ENG_REGISTER(Damage);

namespace {

bool isAircraftName(std::string_view n) {
  return n == "f16a" || n == "HelicopterEnemy" || n == "Drone" || n == "f16a_off" || n == "f16a_carrier";
}

// The receiver of a unit that has neither a DamageControl nor a DamageManager (a patrol
// vehicle, an emplacement); the player's forms are hurt only by the rules above.
Damageable* unitDamageable(const eng::GameObject& go) {
  return go.get<PlayerHealthManager>() ? nullptr : damageableOf(go);
}

void push(eng::Rigidbody* rb, float force, eng::Vec3 centre, float radius) {
  if (rb && !rb->isKinematic()) rb->addExplosionForce(force, centre, radius, 3, eng::ForceMode::Force);
}

}  // namespace

void Damage::start() {
  myaudio = eng::Ref<eng::AudioSource>(gameObject().get<eng::AudioSource>());
  timetemp = world().time().time;
  if (RandomTimeActive) TimeActive = world().random().range(0.5f * TimeActive, TimeActive);
  // The launcher sets Owner right after spawning the copy, so the pairing waits for start.
  if (eng::GameObject* owner = Owner.get()) {
    eng::Physics::of(world()).ignoreCollisions(gameObject().getAllInChildren<eng::Collider>(true),
                                               owner->getAllInChildren<eng::Collider>(true));
  }
}

void Damage::update() {
  if (ended_) return;
  world().destroy(gameObject(), 5);
  if (TimeActive > 0 && world().time().time >= timetemp + TimeActive) ActiveE();
}

void Damage::onCollisionEnter(const eng::Collision& c) { onHit(c); }

void Damage::onTriggerEnter(eng::Collider& other) {
  eng::Collision c;
  c.collider = &other;
  c.gameObject = &other.gameObject();
  c.rigidbody = other.attachedRigidbody();
  c.transform = c.rigidbody ? &c.rigidbody->transform() : &other.transform();
  onHit(c);
}

void Damage::onHit(const eng::Collision& c) {
  if (ended_ || !HitedActive || !c.gameObject) return;
  eng::GameObject& other = *c.gameObject;
  if (Owner && (&other == Owner.get() || other.transform().isChildOf(Owner->transform()))) return;
  // Rounds of one shooter (the excavator's gun and its rack) fly through one another.
  if (const DamageBase* theirs = other.get<DamageBase>(); Owner && theirs && theirs->Owner.get() == Owner.get()) return;
  if (other.compareTag("water")) {
    WaterActive();
    return;
  }
  if (other.compareTag("Particle")) return;
  if (other.tag == gameObject().tag) return;
  eng::log(other.tag);
  const bool isPlayer = other.compareTag("Player");
  if (!Explosive && !isPlayer) {
    eng::log("ENter");
    NormalDamage(c);
  }
  if (isPlayer) {
    ActiveE();
    eng::log("here2");
  } else {
    Active();
    eng::log("here3");
  }
}

void Damage::NormalDamage(const eng::Collision& c) {
  if (myaudio && hit) {
    myaudio->clip = hit;
    myaudio->play();
  }
  // Every direct hit costs the player a share of health, whatever was hit.
  if (PlayerHealthManager* phm = world().findObjectOfType<PlayerHealthManager>()) hurt(*phm, DamageBase::Damage);
  eng::GameObject& touched = *c.gameObject;
  eng::log(touched.name);
  // The name is the touched collider's own object; the damage goes to the body that owns it.
  eng::GameObject& body = c.rigidbody ? c.rigidbody->gameObject() : touched;
  if (touched.name == "_Veteran") {
    PlayerHealthManager* vet = touched.get<PlayerHealthManager>();
    if (vet) {
      eng::log("pemko");
      hurt(*vet, DamageBase::Damage);
    } else {
      eng::logError("Damage: \"_Veteran\" carries no PlayerHealthManager");
    }
  } else if (isAircraftName(touched.name)) {
    if (DamageManager* dm = body.get<DamageManager>()) hurt(*dm, DamageBase::Damage);
  } else if (DamageControl* dc = body.get<DamageControl>()) {
    dc->ApplyDamage(DamageBase::Damage, &gameObject());
  } else if (Damageable* d = unitDamageable(body)) {
    hurt(*d, DamageBase::Damage);
  }
}

void Damage::ExplosionDamage() {
  const eng::Vec3 at = transform().position();
  eng::Physics& phys = eng::Physics::of(world());
  // Damage handlers may switch colliders off; the list is copied before any of them runs.
  const std::vector<eng::Collider*> hits = phys.overlapSphere(at, ExplosionRadius);
  std::vector<eng::Ref<eng::Collider>> refs(hits.begin(), hits.end());
  for (auto& ref : refs) {
    eng::Collider* col = ref.get();
    if (!col) continue;
    eng::GameObject& go = col->gameObject();
    if (go.name == "Destroyer" || go.name == "PatrolBoat") {
      if (eng::Transform* p = go.transform().parent()) {
        if (DamageControl* dc = p->gameObject().get<DamageControl>())
          dc->ApplyDamage(DamageBase::Damage, &gameObject());
        else if (Damageable* d = unitDamageable(p->gameObject()))
          hurt(*d, DamageBase::Damage);
        if (ref) push(p->gameObject().get<eng::Rigidbody>(), ExplosionForce, at, ExplosionRadius);
      }
    } else if (isAircraftName(go.name)) {
      if (DamageManager* dm = go.get<DamageManager>()) hurt(*dm, DamageBase::Damage);
    } else {
      if (DamageControl* dc = go.get<DamageControl>()) dc->ApplyDamage(DamageBase::Damage, &gameObject());
      else if (Damageable* d = unitDamageable(go)) hurt(*d, DamageBase::Damage);
      if (ref && ref->enabled()) push(ref->attachedRigidbody(), ExplosionForce, at, ExplosionRadius);
    }
  }
}

void Damage::end(const eng::Ref<eng::GameObject>& effect, bool blast) {
  if (ended_) return;
  ended_ = true;
  if (eng::GameObject* fx = effect.get())
    if (eng::GameObject* copy = world().instantiate(*fx, transform().position(), transform().rotation()))
      world().destroy(*copy, LifeTimeEffect);
  if (blast) ExplosionDamage();
  world().destroy(gameObject());
  // The removal asked for at the first frame (5 s) stands, so a spent round is hidden now
  // instead of flying on, visible and inert, until then (it stays in the simulation).
  for (eng::MeshRenderer* r : gameObject().getAllInChildren<eng::MeshRenderer>(true)) r->setEnabled(false);
}

void Damage::Active() { end(Effect, Explosive); }
void Damage::ActiveE() { end(Effect, false); }
void Damage::WaterActive() { end(waterEffecet, Explosive); }

void Damage::describe(eng::Describe<Damage>& d) {
  d.base<DamageBase>()
      .field("Explosive", &Damage::Explosive)
      .field("ExplosionRadius", &Damage::ExplosionRadius)
      .field("ExplosionForce", &Damage::ExplosionForce)
      .field("HitedActive", &Damage::HitedActive)
      .field("TimeActive", &Damage::TimeActive)
      .field("RandomTimeActive", &Damage::RandomTimeActive)
      .field("hit", &Damage::hit)
      .method("Active", &Damage::Active)
      .method("ActiveE", &Damage::ActiveE)
      .method("WaterActive", &Damage::WaterActive)
      .method("ExplosionDamage", &Damage::ExplosionDamage);
}

}  // namespace game
