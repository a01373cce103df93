#include "weapons/shoot_tracer.h"

#include "engine/core/sequence.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "weapons/shot_owner.h"

namespace game {

ENG_REGISTER(ShootTracer);

void ShootTracer::start() { startSequence(firstShot()); }

eng::Sequence ShootTracer::firstShot() {
  co_await eng::wait(initShootTime);
  fire(1000);
  lastShootTime = world().time().time;
}

eng::GameObject* ShootTracer::fire(float push) {
  eng::GameObject* tmpl = tracerObj.get();
  if (!tmpl) return nullptr;
  eng::GameObject* round = world().instantiate(*tmpl, transform().position(), transform().rotation());
  if (!round) return nullptr;
  signShot(*round, shooterOf(gameObject()));
  playShotSound(&transform());
  // A force for one physics step, given as the impulse it amounts to: the fresh copy's body
  // joins the simulation only at the next step, which would drop a plain force.
  if (eng::Rigidbody* rb = round->get<eng::Rigidbody>())
    rb->addForce(transform().forward() * (push * world().time().fixedDeltaTime), eng::ForceMode::Impulse);
  return round;
}

void ShootTracer::update() {
  const float now = world().time().time;
  if (now - lastShootTime > shootInterval) {
    obj = fire(10000);
    lastShootTime = now;
  }
}

void ShootTracer::describe(eng::Describe<ShootTracer>& d) {
  d.field("tracerObj", &ShootTracer::tracerObj)
      .field("shootInterval", &ShootTracer::shootInterval)
      .field("initShootTime", &ShootTracer::initShootTime)
      .field("lastShootTime", &ShootTracer::lastShootTime)
      .field("obj", &ShootTracer::obj);
}

}  // namespace game
