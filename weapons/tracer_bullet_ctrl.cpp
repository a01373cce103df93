/*
 * Runs a delayed switch-on and a per-frame fade side by side, both acting on the one light found
 * in awake.
 */
#include "weapons/tracer_bullet_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(TracerBulletCtrl);

void TracerBulletCtrl::awake() {
  lg = eng::Ref<eng::Light>(gameObject().getInChildren<eng::Light>(true));
  startSequence(lightUp());
}

eng::Sequence TracerBulletCtrl::lightUp() {
  co_await eng::wait(3);
  // Tested after the wait, since the light may have gone meanwhile.
  if (lg) lg->setEnabled(true);
}

void TracerBulletCtrl::update() {
  // A light that is off keeps its intensity, so the delay uses up none of it.
  if (lg && lg->enabled()) lg->intensity -= 0.15f * world().time().deltaTime;
}

void TracerBulletCtrl::onCollisionEnter(const eng::Collision&) { world().destroy(gameObject()); }

void TracerBulletCtrl::onTriggerEnter(eng::Collider&) { world().destroy(gameObject()); }

void TracerBulletCtrl::describe(eng::Describe<TracerBulletCtrl>& d) { (void)d; }

}  // namespace game
