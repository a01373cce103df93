/*
 * Steers an enemy helicopter with a four-state machine that update runs once a frame. update picks
 * the target, stores the offset, distances and nose angle to it in members, then calls the handler
 * of the current state, which reads those members and may choose the next state. The usual cycle
 * is Attack, Idle, Turn and back to Attack; a probe ray that meets an obstacle leads from these to
 * Avoid, which ends in Idle. Each handler also sets whether the launcher may fire, and Attack is
 * the one that allows it.
 */
#include "enemies/helicopter_behaviour_f.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "state/player_form.h"
#include "weapons/shoot_guide_missile.h"

namespace game {

ENG_REGISTER(HelicopterBehaviourF);

namespace {
// A hit without a transform counts as an obstacle, not a round, so the helicopter avoids it.
bool isRound(const eng::RaycastHit& h) {
  const eng::Transform* t = h.transform;
  return t && (t->gameObject().compareTag("missile") || t->gameObject().compareTag("bullet"));
}
}  // namespace

void HelicopterBehaviourF::start() {
  myTransform = eng::Ref<eng::Transform>(&transform());
  sgm = eng::Ref<ShootGuideMissile>(gameObject().get<ShootGuideMissile>());
}

void HelicopterBehaviourF::setShootable(bool on) {
  if (ShootGuideMissile* s = sgm.get()) s->shootable = on;
}

void HelicopterBehaviourF::forward(float dt) {
  eng::Transform& t = transform();
  t.setPosition(t.position() + glm::normalize(t.forward()) * dt * moveSpeed);
}

// Pushes the helicopter away from the target's height until they are window metres apart. With a
// window of 20 and the target at 50 m, a helicopter at 60 m climbs toward 70 m, while one at 45 m
// sinks toward 30 m. Target is read unchecked, so update must fill it in first.
void HelicopterBehaviourF::verticalGap(float window, float dt) {
  eng::Transform& t = transform();
  const float dy = t.position().y - Target->position().y;
  if (dy > 0 && dy < window)
    t.setPosition(t.position() + t.up() * UDSpeed * dt);
  else if (-dy > 0 && -dy < window)
    t.setPosition(t.position() - t.up() * UDSpeed * dt);
}

bool HelicopterBehaviourF::probes(float down) {
  eng::Physics& physics = eng::Physics::of(world());
  const eng::Transform& t = transform();
  const uint32_t mask = uint32_t(detectLayers);
  bool any = physics.raycast(t.position(), t.forward(), hit, 30, mask);
  if (!any) any = physics.raycast(t.position(), eng::Vec3(0, -1, 0), hit, down, mask);
  if (!any) return false;
  // A round in the way leaves the state alone, yet the caller still stops for this frame.
  if (!isRound(hit)) heliState = HeliState::Avoid;
  return true;
}

void HelicopterBehaviourF::Idle(float now, float dt) {
  verticalGap(20, dt);
  setShootable(false);
  if (probes(25)) return;
  // The cruising time runs from the last break-off in Attack; Avoid does not restart it, so a long
  // avoidance can lead straight on to Turn.
  if (dist > maxDistance || now - initIdleTime > idleTime)
    heliState = HeliState::Turn;
  else
    forward(dt);
}

void HelicopterBehaviourF::Turn(float dt) {
  verticalGap(20, dt);
  setShootable(false);
  if (probes(25)) return;
  // The angle has no sign, so the turn keeps one direction: from 180 degrees it takes about 2 s to
  // come within 20.
  if (angle > 20)
    transform().rotate(eng::Vec3(0, 1, 0), 80 * dt, eng::Space::Self);
  else
    heliState = HeliState::Attack;
}

void HelicopterBehaviourF::Avoid(float now, float dt) {
  setShootable(false);
  eng::Physics& physics = eng::Physics::of(world());
  eng::Transform& t = transform();
  const uint32_t mask = uint32_t(detectLayers);
  if (physics.raycast(t.position(), t.forward(), hit, 30, mask)) {
    if (isRound(hit)) return;
    heliState = HeliState::Avoid;
    initTurnTime = now;
    // A free right side gives a negative yaw, a blocked one a positive yaw, and the helicopter
    // does not advance while it turns.
    const bool rightBlocked = physics.raycast(t.position(), t.right(), hit1, 40, mask);
    t.rotate(eng::Vec3(0, 1, 0), (rightBlocked ? 10.f : -10.f) * dt, eng::Space::Self);
    return;
  }
  if (physics.raycast(t.position(), eng::Vec3(0, -1, 0), hit, 25, mask)) {
    if (isRound(hit)) return;
    // A hit below puts the start 3 s ahead, so with turnTime 4 the avoidance lasts 7 s after it,
    // not 4.
    initTurnTime = now + 3;
    t.setPosition(t.position() + eng::Vec3(0, 5 * dt, 0));
    return;
  }
  if (now - initTurnTime > turnTime) {
    heliState = HeliState::Idle;
    return;
  }
  forward(dt);
}

void HelicopterBehaviourF::Attack(float now, float dt) {
  verticalGap(10, dt);
  if (probes(20)) {
    setShootable(false);
    return;
  }
  if (distY < 15 || angle > 60) {
    setShootable(false);
    heliState = HeliState::Idle;
    initIdleTime = now;
    return;
  }
  eng::Transform& t = transform();
  // deltaPos1 has no height, so the nose swings level toward the target instead of dipping at it.
  // Each frame covers dt * angularSpeed of the gap, 0.006 at 0.02 s and 0.3.
  if (glm::length(deltaPos1) > 1e-5f)
    t.setRotation(eng::nlerp(t.rotation(), eng::lookRotation(glm::normalize(deltaPos1)), dt * angularSpeed));
  forward(dt);
  setShootable(true);
}

void HelicopterBehaviourF::update() {
  // The designer's target, or the player's form in use now.
  eng::Transform* target = Target.get();
  if (!target) target = activePlayerTransform(world());
  if (!target) return;
  if (!sgm) {
    if (!warned_) eng::logError("HelicopterBehaviourF on '" + gameObject().name + "': no ShootGuideMissile; it hovers");
    warned_ = true;
    return;
  }
  const float dt = world().time().deltaTime, now = world().time().time;
  eng::Transform& t = transform();
  deltaPos = target->position() - t.position();
  deltaPos1 = {deltaPos.x, 0, deltaPos.z};
  dist = glm::length(deltaPos);
  // distY is the distance over the ground; height counts in dist only.
  distY = glm::length(eng::Vec3(target->position().x, 0, target->position().z) - eng::Vec3(t.position().x, 0, t.position().z));
  angle = eng::angle(t.forward(), deltaPos1);
  if (t.position().y > kCeiling) t.setPosition(t.position() - t.up() * UDSpeed * dt);
  // The vertical gap keeps to the target in use this frame.
  const eng::Ref<eng::Transform> designer = Target;
  Target = eng::Ref<eng::Transform>(target);
  switch (heliState) {
    case HeliState::Idle:
      Idle(now, dt);
      break;
    case HeliState::Turn:
      Turn(dt);
      break;
    case HeliState::Avoid:
      Avoid(now, dt);
      break;
    case HeliState::Attack:
      Attack(now, dt);
      break;
  }
  // An unset Target must become unset again, or the first form found would be kept after the
  // player changes form.
  Target = designer;
}

void HelicopterBehaviourF::describe(eng::Describe<HelicopterBehaviourF>& d) {
  d.field("Target", &HelicopterBehaviourF::Target)
      .field("moveSpeed", &HelicopterBehaviourF::moveSpeed)
      .field("angularSpeed", &HelicopterBehaviourF::angularSpeed)
      .field("avoidFlag", &HelicopterBehaviourF::avoidFlag)
      .field("upTime", &HelicopterBehaviourF::upTime)
      .field("turnTime", &HelicopterBehaviourF::turnTime)
      .field("idleTime", &HelicopterBehaviourF::idleTime)
      .field("UDSpeed", &HelicopterBehaviourF::UDSpeed)
      .field("maxDistance", &HelicopterBehaviourF::maxDistance)
      .field("detectLayers", &HelicopterBehaviourF::detectLayers)
      .field("rState", &HelicopterBehaviourF::rState)
      .field("uState", &HelicopterBehaviourF::uState)
      .field("heliState", &HelicopterBehaviourF::heliState);
}

namespace {
// Initialising this constant registers the enumerator names during static initialisation, with no
// call from elsewhere.
const bool kHeliEnums = [] {
  eng::describeEnum<HelicopterBehaviourF::HeliState>({{HelicopterBehaviourF::HeliState::Attack, "Attack"},
                                                      {HelicopterBehaviourF::HeliState::Idle, "Idle"},
                                                      {HelicopterBehaviourF::HeliState::Turn, "Turn"},
                                                      {HelicopterBehaviourF::HeliState::Avoid, "Avoid"}});
  eng::describeEnum<HelicopterBehaviourF::RightState>({{HelicopterBehaviourF::RightState::Normal, "Normal"},
                                                       {HelicopterBehaviourF::RightState::Right, "Right"},
                                                       {HelicopterBehaviourF::RightState::Left, "Left"}});
  eng::describeEnum<HelicopterBehaviourF::UpState>({{HelicopterBehaviourF::UpState::Normal, "Normal"},
                                                    {HelicopterBehaviourF::UpState::Up, "Up"},
                                                    {HelicopterBehaviourF::UpState::Down, "Down"}});
  return true;
}();
}  // namespace

}  // namespace game
