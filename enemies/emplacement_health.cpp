#include "enemies/emplacement_health.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

ENG_REGISTER(EmplacementHealth);

void EmplacementHealth::awake() {
  startHealth_ = health;
  if (healthBar) barScale_ = healthBar->localScale();
}

void EmplacementHealth::TakeDamage(int amount, eng::GameObject*) {
  if (dead_) return;
  health -= float(amount);
  if (eng::Transform* bar = healthBar.get()) {
    const float share = startHealth_ > 0 ? std::clamp(health / startHealth_, 0.f, 1.f) : 0.f;
    bar->setLocalScale({barScale_.x * share, barScale_.y, barScale_.z});
  }
  if (health > 0) return;
  dead_ = true;
  // It is removed at the end of the frame; until then its colliders would be in the way of
  // the wreck that takes its place (and of further rounds).
  for (eng::Collider* c : gameObject().getAllInChildren<eng::Collider>(true)) c->setEnabled(false);
  const eng::Vec3 at = transform().position();
  if (eng::GameObject* fx = explosionEffect.get())
    if (eng::GameObject* copy = world().instantiate(*fx, at, eng::Quat{1, 0, 0, 0})) world().destroy(*copy, 3);
  if (eng::GameObject* w = wreck.get()) world().instantiate(*w, at, transform().rotation());
  eng::log(gameObject().name + " destroyed");
  world().destroy(gameObject());
}

void EmplacementHealth::describe(eng::Describe<EmplacementHealth>& d) {
  d.field("health", &EmplacementHealth::health)
      .field("explosionEffect", &EmplacementHealth::explosionEffect)
      .field("wreck", &EmplacementHealth::wreck)
      .field("healthBar", &EmplacementHealth::healthBar)
      .field("dead", &EmplacementHealth::dead_);
}

}  // namespace game
