/*
 * Passes hits on a ground target to its damage receivers and keeps the target turned toward Tank
 * while its walker lives. Bullet contacts, by collision or trigger, and calls from projectiles all
 * end in the two-argument ApplyDamage. awake must have picked the walker before update can turn
 * anything.
 */
#include "weapons/damage_control.h"

#include "engine/core/log.h"
#include "engine/core/reflect_json.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "state/damage_messages.h"

namespace game {

ENG_REGISTER(DamageControl);

void DamageControl::awake() {
  for (auto& c : gameObject().components())
    if (Damageable* d = c ? damageableOf(*c) : nullptr) {
      // The first component that yields a Damageable wins. sd and sdDoor_ are set together, so
      // sdDoor_ may be used only while sd is valid.
      sd = c.get();
      sdDoor_ = d;
      break;
    }
}

bool DamageControl::targetDead() const {
  // The walker removes itself when it dies; until the removal lands the door says so.
  return !sd || sd->isDestroyed() || sdDoor_->IsDead();
}

void DamageControl::update() {
  if (!sd) {
    // Without a walker on the object there is nothing to keep facing the target.
    return;
  }
  if (targetDead() || !Tank) return;
  eng::Vec3 to = Tank->transform().position() - transform().position();
  // Dropping the height difference keeps the target from tilting toward a higher or lower Tank.
  to.y = 0;
  const eng::Quat want = eng::lookRotation(to, transform().up());
  // At 0.02 s per frame the blend is 20 * 0.02 = 0.4 of the remaining turn.
  transform().setRotation(eng::slerp(transform().rotation(), want, 20 * world().time().deltaTime));
}

void DamageControl::ApplyDamage(int amount) { ApplyDamage(amount, nullptr); }

void DamageControl::ApplyDamage(int amount, eng::GameObject* source) {
  damageAll(gameObject(), amount, source);
  eng::sendMessage(gameObject(), damage_message::SetDamage, amount);
}

void DamageControl::bulletContact(eng::GameObject& other) {
  if (!other.compareTag("bullet")) return;
  // A bullet contact costs a fixed 10, whatever amount the bullet carries.
  ApplyDamage(10, &other);
  eng::log(other.name + " hit me :(");
}

void DamageControl::onCollisionEnter(const eng::Collision& c) {
  eng::log(" hit me DamageControl;");
  if (c.gameObject) bulletContact(*c.gameObject);
}

void DamageControl::onTriggerEnter(eng::Collider& other) {
  eng::log(" hit me DamageControl");
  bulletContact(other.gameObject());
}

void DamageControl::describe(eng::Describe<DamageControl>& d) {
  // ApplyDamage is overloaded, so the cast selects the one-argument form for calls by name.
  d.field("Tank", &DamageControl::Tank)
      .field("damage", &DamageControl::damage)
      .method(std::string(damage_message::ApplyDamage), static_cast<void (DamageControl::*)(int)>(&DamageControl::ApplyDamage));
}

}  // namespace game
