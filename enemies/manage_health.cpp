/*
 * Takes damage, shows it on the bar and turns the vehicle into a sinking wreck. TakeDamage calls
 * Dead once health runs out; Dead sets deadFlag, which makes further damage ignored and lets
 * update lower and roll the hulk. The contact handlers take no health themselves: they call Dead
 * when a bullet touches a vehicle whose health is already gone.
 */
#include "enemies/manage_health.h"

#include <algorithm>

#include "enemies/patrol_move_controller.h"
#include "engine/core/world.h"
#include "engine/kit/minimap_marker.h"
#include "engine/physics/collider.h"
#include "weapons/shoot_bullet.h"

namespace game {

ENG_REGISTER(ManageHealth);

void ManageHealth::awake() {
  // Health and bar size at waking are the full marks that later shares are measured against.
  startHealth_ = health;
  if (healthBar) barScale_ = healthBar->localScale();
}

void ManageHealth::TakeDamage(int amount, eng::GameObject*) {
  if (deadFlag) return;
  health -= float(amount);
  if (eng::Transform* bar = healthBar.get()) {
    // With 100 at the start, 30 left gives 0.3 of the bar; overkill clamps to 0, and a start of 0
    // skips the division.
    const float share = startHealth_ > 0 ? std::clamp(health / startHealth_, 0.f, 1.f) : 0.f;
    bar->setLocalScale({barScale_.x * share, barScale_.y, barScale_.z});
  }
  if (health <= 0) Dead();
}

void ManageHealth::onCollisionEnter(const eng::Collision& c) {
  if (c.gameObject) bulletContact(*c.gameObject);
}

void ManageHealth::onTriggerEnter(eng::Collider& other) { bulletContact(other.gameObject()); }

void ManageHealth::bulletContact(const eng::GameObject& other) {
  if (other.compareTag("Bullet") && health <= 0) Dead();
}

void ManageHealth::Dead() {
  if (eng::GameObject* fx = explosionEffect.get())
    for (auto& at : explosionPos)
      if (at)
        if (eng::GameObject* copy = world().instantiate(*fx, at->position(), eng::Quat{1, 0, 0, 0})) {
          copy->transform().setParent(&transform(), true);
          world().destroy(*copy, 3);
        }
  // The explosions may go off again on the hulk; what the death takes away goes once.
  if (deadFlag) return;
  deadFlag = true;
  // The mover would keep driving the hulk along its route while update sinks it.
  if (PatrolMoveController* mover = gameObject().get<PatrolMoveController>()) world().destroy(*mover);
  if (ShootBullet* gun = gameObject().getInChildren<ShootBullet>(true)) world().destroy(*gun);
  if (eng::MinimapMarker* m = gameObject().get<eng::MinimapMarker>()) world().destroyImmediate(*m);
  if (eng::Transform* bar = healthBar.get()) bar->gameObject().setActive(false);
}

void ManageHealth::update() {
  if (!deadFlag) return;
  const float dt = world().time().deltaTime;
  // At 1.5 m/s a wreck at height 0 is removed after about 6.7 s.
  transform().setPosition(transform().position() + eng::Vec3(0, -1.5f * dt, 0));
  transform().rotate(transform().forward(), 5 * dt, eng::Space::World);
  if (transform().position().y < -10) world().destroy(gameObject());
}

void ManageHealth::describe(eng::Describe<ManageHealth>& d) {
  d.field("health", &ManageHealth::health)
      .field("explosionEffect", &ManageHealth::explosionEffect)
      .field("explosionPos", &ManageHealth::explosionPos)
      .field("healthBar", &ManageHealth::healthBar)
      .field("deadFlag", &ManageHealth::deadFlag);
}

}  // namespace game
