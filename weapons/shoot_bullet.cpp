/*
 * Fires timed bursts at the player forms. start fills in the two named forms, and update then
 * passes each frame through three gates: range, the burst and rest clock, and the shot interval. A
 * frame that clears them calls fireAt for forms that are shown. restFlag and the three time stamps
 * carry the rhythm from frame to frame.
 */
#include "weapons/shoot_bullet.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "state/player_form.h"
#include "weapons/shot_owner.h"

namespace game {

ENG_REGISTER(ShootBullet);

namespace {
bool shown(const eng::Transform* t) { return t && t->gameObject().activeInHierarchy(); }
}  // namespace

void ShootBullet::awake() { myTransform = &transform(); }

void ShootBullet::start() {
  // Both forms are looked up inactive ones included: in the excavator levels the robot waits
  // hidden, and a lookup of shown objects only would leave the gun without a target.
  if (!player) player = findFormNamed(world(), "Player");
  if (!playercar) playercar = findFormNamed(world(), "Tank");
}

void ShootBullet::update() {
  eng::Transform* robot = player.get();
  eng::Transform* car = playercar.get();
  if (!robot || !car) {
    if (!complained_) {
      complained_ = true;
      eng::logError("ShootBullet on '" + gameObject().name + "': no " + (robot ? "playercar" : "player") +
                    " form to aim at; it stays idle");
    }
    return;
  }
  // A form that is neither of the two (the jet) is the one in use: it is aimed at as well.
  eng::Transform* other = activePlayerTransform(world());
  // The robot and excavator are handled by their own pointers, so clearing this one keeps a form
  // from being shot at twice in one volley.
  if (other == robot || other == car) other = nullptr;
  const eng::Vec3 here = myTransform ? myTransform->position() : transform().position();
  auto inRange = [&](const eng::Transform* t) { return t && glm::distance(here, t->position()) <= shootableDistance; };
  // Leaving here freezes the phase but not the time. With the defaults, a burst begun at 10 s and
  // resumed at 20 s counts as over, so a 2 s rest comes first.
  if (!inRange(robot) && !inRange(car) && !inRange(other)) return;

  const float now = world().time().time;
  if (restFlag && now - lastRestTime > shootRestTime) {
    restFlag = false;
    shootingTime = now;
  } else if (!restFlag && now - shootingTime > shootDuringTime) {
    restFlag = true;
    lastRestTime = now;
  }
  if (restFlag) return;
  // With the defaults, a 1 s burst at 0.2 s intervals gives at most five volleys.
  if (now - lastShootTime <= shootInterval) return;
  lastShootTime = now;
  // The third form is tested for range again because another form may have passed the gate above.
  const bool any = shown(robot) || shown(car) || (shown(other) && inRange(other));
  if (shown(robot)) fireAt(*robot);
  if (shown(car)) fireAt(*car);
  if (shown(other) && inRange(other)) fireAt(*other);
  if (any) playShotSound(&transform());
}

void ShootBullet::fireAt(const eng::Transform& form) {
  eng::GameObject* tmpl = bullet.get();
  if (!tmpl) return;
  const eng::Vec3 from = myTransform ? myTransform->position() : transform().position();
  const eng::Vec3 aim = form.position() + eng::Vec3(0, 2, 0);
  // The offset is up to rndRange long at any distance, so 3 m turns a shot by up to about 6
  // degrees at 30 m and 17 at 10 m.
  const eng::Vec3 dir = aim - from + world().random().insideUnitSphere() * rndRange;
  if (eng::GameObject* shot = world().instantiate(*tmpl, from, eng::lookRotation(dir)))
    signShot(*shot, shooterOf(gameObject()));
}

void ShootBullet::describe(eng::Describe<ShootBullet>& d) {
  d.field("player", &ShootBullet::player)
      .field("playercar", &ShootBullet::playercar)
      .field("bullet", &ShootBullet::bullet)
      .field("rndRange", &ShootBullet::rndRange)
      .field("shootInterval", &ShootBullet::shootInterval)
      .field("shootDuringTime", &ShootBullet::shootDuringTime)
      .field("shootRestTime", &ShootBullet::shootRestTime)
      .field("kind", &ShootBullet::kind)
      .field("shootableDistance", &ShootBullet::shootableDistance)
      .field("lastRestTime", &ShootBullet::lastRestTime)
      .field("shootingTime", &ShootBullet::shootingTime)
      .field("lastShootTime", &ShootBullet::lastShootTime)
      .field("restFlag", &ShootBullet::restFlag)
      .field("myTransform", &ShootBullet::myTransform);
}

}  // namespace game
