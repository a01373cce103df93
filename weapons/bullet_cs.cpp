/*
 * Fires one shot as a pair of bullets that share a single scattered direction, using TwinGun's
 * spawnPair to create the copies.
 */
#include "weapons/bullet_cs.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace game {

ENG_REGISTER(BulletCS);

void BulletCS::launch() {
  eng::Random& rnd = world().random();
  const eng::Vec3 scatter{rnd.range(-spread, spread), rnd.range(-spread, spread), rnd.range(-spread, spread)};
  // With spread 5, each axis shifts by at most 5 / 100 * 0.2 = 0.01. The sum is not normalized, so
  // the push varies slightly with the scatter.
  const eng::Vec3 dir = transform().forward() + scatter / 100.f * 0.2f;
  eng::Rigidbody* rootBody = transform().root()->gameObject().get<eng::Rigidbody>();
  for (eng::GameObject* copy : spawnPair(bullet.get(), [](const eng::Transform& at) { return at.rotation(); })) {
    copy->transform().setRotation(eng::lookRotation(dir));
    if (eng::Rigidbody* rb = copy->get<eng::Rigidbody>()) {
      // The vehicle's velocity is set before the push is added, so the shot's speed comes on top
      // of it.
      if (rootBody) rb->setVelocity(rootBody->velocity());
      rb->addForce(dir * forceShoot);
    }
  }
}

void BulletCS::describe(eng::Describe<BulletCS>& d) {
  d.base<TwinGun>()
      .field("bullet", &BulletCS::bullet)
      .field("spread", &BulletCS::spread)
      .field("forceShoot", &BulletCS::forceShoot);
}

}  // namespace game
