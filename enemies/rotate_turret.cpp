#include "enemies/rotate_turret.h"

#include "engine/core/world.h"
#include "weapons/shot_owner.h"

namespace game {

ENG_REGISTER(RotateTurret);

// The robot is "Player" and the excavator "Tank"; both are looked up inactive ones included,
// since the form not in use waits hidden.
void RotateTurret::start() {
  if (!player) player = findFormNamed(world(), "Player");
  if (!carplayer) carplayer = findFormNamed(world(), "Tank");
}

void RotateTurret::update() {
  eng::Transform* robot = player.get();
  if (!robot) return;
  const eng::Vec3 here = transform().position();
  if (glm::distance(robot->position(), here) > shootableDistance) return;
  if (robot->gameObject().activeInHierarchy()) deltaPos = robot->position() - here;
  if (eng::Transform* car = carplayer.get(); car && car->gameObject().activeInHierarchy())
    deltaPos = car->position() - here;
  deltaPos.y = 0;
  // Standing right above or below the head gives no heading to turn to: it keeps its own.
  if (glm::dot(deltaPos, deltaPos) < 1e-8f) return;
  const eng::Quat want = eng::lookRotation(deltaPos, transform().up());
  transform().setRotation(eng::slerp(transform().rotation(), want, 20 * world().time().deltaTime));
}

void RotateTurret::describe(eng::Describe<RotateTurret>& d) {
  d.field("player", &RotateTurret::player)
      .field("carplayer", &RotateTurret::carplayer)
      .field("parent", &RotateTurret::parent)
      .field("shootableDistance", &RotateTurret::shootableDistance)
      .field("deltaPos", &RotateTurret::deltaPos);
}

}  // namespace game
