#include "enemies/population_script.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "weapons/damage_base.h"

namespace game {

ENG_REGISTER(PopulationScript);

void PopulationScript::start() {
  if (eng::Transform* s = transform().find("start")) startpoint = eng::Ref<eng::Transform>(s);
  if (eng::Transform* e = transform().find("end")) endpoint = eng::Ref<eng::Transform>(e);
  myanimator = eng::Ref<eng::Animator>(gameObject().get<eng::Animator>());
}

void PopulationScript::update() {
  if (isdead || !startpoint || !endpoint) return;
  if (eng::Physics::of(world()).linecast(startpoint->position(), endpoint->position(), hit)) {
    eng::Vec3 e = transform().localEulerAngles();
    e.y += 90;
    transform().setLocalEulerAngles(e);
  }
}

void PopulationScript::die() {
  if (isdead) return;
  if (eng::Animator* a = myanimator.get()) a->play("death");
  // Soldiers ("Solider") stay where they fell; bystanders are cleared away.
  if (gameObject().name.find("Solider") == std::string::npos) world().destroy(gameObject(), 3);
  isdead = true;
  if (auto* box = gameObject().get<eng::BoxCollider>()) box->setEnabled(false);
}

void PopulationScript::onCollisionEnter(const eng::Collision&) { die(); }
// Our rounds are trigger volumes riding on their bodies: a round's touch is a contact too,
// while the level's other trigger volumes (water, pickups) are not.
void PopulationScript::onTriggerEnter(eng::Collider& other) {
  eng::Rigidbody* body = other.attachedRigidbody();
  const eng::GameObject& round = body ? body->gameObject() : other.gameObject();
  if (round.get<DamageBase>() || other.gameObject().get<DamageBase>()) die();
}

void PopulationScript::describe(eng::Describe<PopulationScript>& d) {
  d.field("startpoint", &PopulationScript::startpoint)
      .field("endpoint", &PopulationScript::endpoint)
      .field("myanimator", &PopulationScript::myanimator);
}

}  // namespace game
