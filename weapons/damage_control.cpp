#include "weapons/damage_control.h"

#include "engine/core/log.h"
#include "engine/core/reflect_json.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

ENG_REGISTER(DamageControl);

void DamageControl::awake() { sd = eng::Ref<eng::Component>(gameObject().getByTypeName("EnemyScript")); }

bool DamageControl::targetDead() const {
  eng::Component* c = sd.get();
  // The walker removes itself when it dies; until the removal lands its isdead flag says so.
  if (!c || c->isDestroyed()) return true;
  const eng::TypeInfo* t = eng::Registry::find(typeid(*c));
  if (!t) return false;
  for (const eng::FieldInfo& f : t->fields)
    if (f.name == "isdead") {
      eng::WriteContext ctx;
      const eng::Json v = f.write(t->fromComponent(c), ctx);
      return v.is_boolean() && v.get<bool>();
    }
  return false;
}

void DamageControl::update() {
  if (!sd) {
    // Without a walker on the object there is nothing to keep facing the target.
    return;
  }
  if (targetDead() || !Tank) return;
  eng::Vec3 to = Tank->transform().position() - transform().position();
  to.y = 0;
  const eng::Quat want = eng::lookRotation(to, transform().up());
  transform().setRotation(eng::slerp(transform().rotation(), want, 20 * world().time().deltaTime));
}

void DamageControl::ApplyDamage(int amount) { eng::sendMessage(gameObject(), "SetDamage", amount); }

void DamageControl::bulletContact(eng::GameObject& other) {
  if (!other.compareTag("bullet")) return;
  eng::sendMessage(gameObject(), "SetDamage", 10);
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
  d.field("Tank", &DamageControl::Tank)
      .field("damage", &DamageControl::damage)
      .method("ApplyDamage", &DamageControl::ApplyDamage);
}

}  // namespace game
