/*
 * Runs two independent timers against the player form in use, one for a homing missile from
 * shootPos and one for a pair of bullets. Each frame update refreshes the target, checks the
 * wiring through ready, and then obeys shootable. The two last-shot stamps carry the timing
 * between frames, and the muzzle flashes follow the bullet timer.
 */
#include "weapons/shoot_guide_missile.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "state/player_form.h"
#include "weapons/shot_owner.h"

namespace game {

ENG_REGISTER(ShootGuideMissile);

void ShootGuideMissile::start() { targetTrans = activePlayerTransform(world()); }

bool ShootGuideMissile::ready() {
  // update dereferences shootPos and entries 0 and 1 of both lists without further tests, so it
  // must not go past a false result.
  const bool ok = shootPos && shootBulletPos.size() >= 2 && shootBulletPos[0] && shootBulletPos[1] &&
                  muzzles.size() >= 2 && muzzles[0] && muzzles[1];
  if (!ok && !complained_) {
    complained_ = true;
    eng::logError("ShootGuideMissile on '" + gameObject().name +
                  "': needs shootPos, two shootBulletPos and two muzzles; it stays idle");
  }
  return ok;
}

void ShootGuideMissile::flashes(bool on) {
  for (size_t k = 0; k < 2 && k < muzzles.size(); ++k)
    if (eng::ParticleSystem* m = muzzles[k].get()) m->emission = on;
}

void ShootGuideMissile::update() {
  // The form in use is asked for every frame: a swap of forms (or the robot hidden in the
  // excavator levels) must never leave the launcher aiming at a parked one.
  targetTrans = activePlayerTransform(world());
  eng::Transform* aimed = targetTrans.get();
  if (!aimed || !ready()) return;
  // Flashes are put out here because the bullet branch that normally does so is not reached while
  // fire is off.
  if (!shootable) {
    flashes(false);
    return;
  }
  eng::GameObject& owner = shooterOf(gameObject());
  const float now = world().time().time;
  if (now - lastShootTime > shootInterval) {
    // The missile leaves along its muzzle, not toward the form; the form is passed to signShot as
    // well.
    if (eng::GameObject* tmpl = missile.get())
      if (eng::GameObject* m = world().instantiate(*tmpl, shootPos->position(), shootPos->rotation()))
        signShot(*m, owner, &aimed->gameObject());
    playShotSound(shootPos.get());
    lastShootTime = now;
  }
  if (now - lastShootBulletTime > shootBulletInterval) {
    const eng::Vec3 aim = aimed->position() + eng::Vec3(0, 2, 0) + world().random().insideUnitSphere() * 3.f;
    // One scattered direction, taken from the launcher's own position, serves both bullets, so the
    // pair starts out parallel.
    const eng::Quat look = eng::lookRotation(aim - transform().position());
    for (size_t k = 0; k < 2; ++k) {
      if (eng::GameObject* tmpl = bullet.get())
        if (eng::GameObject* b = world().instantiate(*tmpl, shootBulletPos[k]->position(), look)) signShot(*b, owner);
      // Stays lit until a later frame finds the interval still running: a pair at 5.0 s lights it,
      // and a frame at 5.02 s puts it out.
      muzzles[k]->emission = true;
    }
    playShotSound(shootBulletPos[0].get());
    lastShootBulletTime = now;
  } else {
    flashes(false);
  }
}

void ShootGuideMissile::describe(eng::Describe<ShootGuideMissile>& d) {
  d.field("target", &ShootGuideMissile::target)
      .field("shootPos", &ShootGuideMissile::shootPos)
      .field("missile", &ShootGuideMissile::missile)
      .field("bullet", &ShootGuideMissile::bullet)
      .field("shootable", &ShootGuideMissile::shootable)
      .field("shootBulletPos", &ShootGuideMissile::shootBulletPos)
      .field("shootInterval", &ShootGuideMissile::shootInterval)
      .field("lastShootTime", &ShootGuideMissile::lastShootTime)
      .field("shootBulletInterval", &ShootGuideMissile::shootBulletInterval)
      .field("lastShootBulletTime", &ShootGuideMissile::lastShootBulletTime)
      .field("targetTrans", &ShootGuideMissile::targetTrans)
      .field("muzzles", &ShootGuideMissile::muzzles);
}

}  // namespace game
