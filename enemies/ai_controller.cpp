/*
 * Flies and fires an enemy aircraft by writing to the FlightSystem on the same object. Each update
 * first lets the obstacle ray, the altitude and an outside toggle request change the state, then
 * runs that state's handler. Handlers move the flight model's PositionTarget, while shootTarget
 * launches weapons and may itself switch the state to TurnPosition. The time stamp timestatetemp
 * is the clock that ends a turn. start must run before update, because it caches the transform
 * that update dereferences.
 */
#include "enemies/ai_controller.h"

#include "enemies/flight_system.h"
#include "enemies/weapon_controller.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "state/player_form.h"

namespace game {

ENG_REGISTER(AIController);

void AIController::describe(eng::Describe<AIController>& d) {
  eng::describeEnum<AIState>({{AIState::Idle, "Idle"},
                              {AIState::Patrol, "Patrol"},
                              {AIState::Attacking, "Attacking"},
                              {AIState::TurnPosition, "TurnPosition"},
                              {AIState::FlyUP, "FlyUP"}});
  d.field("attakingflag", &AIController::attakingflag)
      .field("TargetTag", &AIController::TargetTag)
      .field("Target", &AIController::Target)
      .field("TimeToLock", &AIController::TimeToLock)
      .field("AttackDirection", &AIController::AttackDirection)
      .field("DistanceLock", &AIController::DistanceLock)
      .field("DistanceAttack", &AIController::DistanceAttack)
      .field("FlyDistance", &AIController::FlyDistance)
      .field("CenterOfBattle", &AIController::CenterOfBattle)
      .field("AIstate", &AIController::AIstate)
      .field("WeaponSelected", &AIController::WeaponSelected)
      .field("AttackRate", &AIController::AttackRate)
      .field("Gunfirfalg", &AIController::Gunfirfalg)
      .field("timefalg", &AIController::timefalg);
}

// The lock-on delay in patrol counts from here. Without a FlightSystem flight stays null, and
// update returns before the handlers, which use it unchecked.
void AIController::start() {
  timetolockcount = world().time().time;
  flight = gameObject().get<FlightSystem>();
  timestatetemp = 0;
  player = namedPlayerTransform(world());
  myTransform = &transform();
}

void AIController::update() {
  // The object named "Player" is looked up again when it is used: the one of the level start
  // may be gone (a crashed jet) or may not have been active yet.
  if (eng::Transform* p = namedPlayerTransform(world())) player = p;
  eng::Transform& me = *myTransform;
  FlightSystem* fl = flight.get();
  // Long-range facing: far from the player the aircraft turns to it at once.
  if (eng::Transform* p = player.get(); p && eng::distance(p->position(), me.position()) > 600)
    me.lookAt(p->position());

  // Obstacle and altitude test.
  eng::Physics& physics = eng::Physics::of(world());
  eng::RaycastHit hit;
  const eng::Vec3 from = me.position(), ahead = me.forward();
  const bool seen = physics.raycast(from, ahead, hit, 100);
  if (seen) {
    if (hit.transform && hit.collider) {
      const eng::GameObject& other = hit.collider->gameObject();
      if (other.tag != "missile" && other.tag != "bullet") Urofalg = true;
    }
  } else if (me.position().y < 60) {
    Urofalg = true;
  }
  // The close probe can only meet what the long ray met first, so it is cast only when that
  // lies near (the slack covers the shape tests' rounding over the two ray lengths).
  constexpr float kProbe = 3, kProbeSlack = 1;
  if (fl && seen && hit.distance <= kProbe + kProbeSlack && physics.raycast(from, ahead, hit, kProbe) && hit.collider &&
      hit.collider->gameObject().name != "Player")
    fl->Sangsung = false;

  // While the obstacle or the low altitude lasts this runs again each frame, so the pull-up keeps
  // restarting from the aircraft's current angles.
  if (Urofalg) {
    AIstate = AIState::FlyUP;
    Urofalg = false;
    timefalg = true;
    eng::Vec3 e = me.eulerAngles();
    SangValuex = e.x;
    SangValuey = e.y;
    SangValuez = e.z;
    if (fl) fl->Sangsung = true;
    Sang360 = false;
  }
  // Comes after the pull-up test, so a request in the same frame replaces FlyUP with Attacking.
  if (attakingflag) {
    if (AIstate == AIState::Attacking) {
      AIstate = AIState::Patrol;
      if (eng::Transform* p = player.get()) Target = &p->gameObject();
    } else {
      AIstate = AIState::Attacking;
      if (fl) fl->SpeedUp();
    }
    attakingflag = false;
  }
  if (!fl) return;
  battleposition = me.position();
  // Runs before the switch so that turnPositionState sees the target's motion of this frame.
  TargetBehaviorCal();
  switch (AIstate) {
    case AIState::Idle:
      idle();
      break;
    case AIState::Patrol:
      patrol();
      break;
    case AIState::Attacking:
      attackingState();
      break;
    case AIState::TurnPosition:
      turnPositionState();
      break;
    case AIState::FlyUP:
      flyUp();
      break;
  }
}

void AIController::idle() {
  if (eng::distance(flight->PositionTarget, myTransform->position()) <= FlyDistance) {
    AIstate = AIState::Patrol;
    timestatetemp = world().time().time;
  }
}

void AIController::patrol() {
  eng::Transform* p = player.get();
  if (!p) {
    AIstate = AIState::TurnPosition;
    return;
  }
  const float now = world().time().time;
  // Once the delay is over, each frame without a Target has a 69 in 100 chance to lock on, as the
  // draw of 0 to 99 must exceed 30.
  if (now > timetolockcount + TimeToLock && !Target && world().random().range(0, 100) > 30) {
    Target = &p->gameObject();
    flight->FollowTarget = true;
    AIstate = AIState::Attacking;
    timestatetemp = now;
    WeaponController* wc = flight->WeaponControl.get();
    int n = wc ? int(wc->WeaponLists.size()) : 0;
    WeaponSelected = n > 0 ? world().random().range(0, n) : 0;
  }
  // Runs after the lock-on, so a player that is already close can turn the new Attacking state
  // into TurnPosition in the same frame.
  shootTarget(p->position());
}

void AIController::attackingState() {
  if (eng::GameObject* t = Target.get()) {
    flight->relx = 0.3f;
    flight->rely = 0.3f;
    flight->RotationSpeed = 1;
    flight->PositionTarget = t->transform().position();
    shootTarget(flight->PositionTarget);
  } else {
    AIstate = AIState::Patrol;
    timestatetemp = world().time().time;
  }
  if (eng::distance(battleposition, myTransform->position()) > FlyDistance) gotoCenter();
}

void AIController::turnPositionState() {
  flight->relx = 0.5f;
  flight->rely = 0.5f;
  flight->RotationSpeed = 0.2f;
  const float now = world().time().time;
  // The limit is drawn anew each frame from 25 to 29, so the turn tends to end soon after 25
  // seconds: at 25.5 a draw of 25 is enough.
  if (now > timestatetemp + float(world().random().range(25, 30))) {
    timestatetemp = now;
    AIstate = AIState::Attacking;
  }
  if (eng::distance(battleposition, myTransform->position()) > FlyDistance) gotoCenter();
  // The steering point is pushed on from where it was, not set afresh. For a static target the
  // offset's vertical part is dropped and stays zero until turnPosition draws a new one.
  if (targetHavior != TargetBehavior::Static) {
    flight->PositionTarget += myTransform->forward() + directionTurn;
  } else {
    directionTurn.y = 0;
    flight->PositionTarget += myTransform->forward() + directionTurn;
    if (Target) buho = world().random().range(0, 2) == 0 ? -1.f : 1.f;
  }
}

void AIController::flyUp() {
  const float dt = world().time().deltaTime;
  SangValuez = eng::lerp(SangValuez, 0.f, 0.5f * dt);
  float x = SangValuex;
  if (x > 0 && x < 90 && !Sang360) {
    x = eng::lerp(x, 0.f, 2 * dt);
    SangValuex = x;
    // Below 0.3 the pitch jumps to 359.9, nearly the same attitude, so the climb to 340 passes
    // down through 359 instead of sweeping up through 180.
    if (x > 0 && x < 0.3f) {
      x = 359.9f;
      SangValuex = x;
      Sang360 = true;
    }
  } else if (x > 300 && x <= 360 && !Sang360) {
    Sang360 = true;
  }
  if (Sang360) {
    x = eng::lerp(x, 340.f, 1 * dt);
    SangValuex = x;
  }
  myTransform->setEulerAngles(eng::Vec3(x, myTransform->eulerAngles().y, SangValuez));
  // An altitude pull-up starts below 60 but ends above 150; the gap keeps the aircraft from
  // flickering between states.
  if (myTransform->position().y > 150) {
    AIstate = AIState::TurnPosition;
    flight->relx = 1;
    flight->rely = 1;
    flight->RotationSpeed = 1;
    flight->Sangsung = false;
  }
}

bool AIController::shootTarget(eng::Vec3 targetPos) {
  eng::Vec3 pos = myTransform->position();
  dot = eng::dot(eng::normalized(targetPos - pos), myTransform->forward());
  float d = eng::distance(targetPos, pos);
  if (d > DistanceAttack) {
    flight->SpeedUp();
    return true;
  }
  if (dot >= AttackDirection) {
    attacking = true;
    // With the default rate of 80 only draws of 81 to 99 fire, 19 in 100.
    if (world().random().range(0, 100) > AttackRate) {
      Gunfirfalg = true;
      if (WeaponController* wc = flight->WeaponControl.get()) wc->LaunchWeapon(WeaponSelected);
    } else {
      Gunfirfalg = false;
    }
    // With DistanceAttack at 300 the pass is broken off under 100, but only while the target is
    // inside the firing cone.
    if (d < DistanceAttack / 3) {
      turnPosition();
      flight->rspeed = 1;
      Gunfirfalg = false;
    }
  }
  return true;
}

// The upper bounds are exclusive, so a and c give -1.8, -0.8 or 0.2, and b can also give 1.2. The
// stamp restarts the turn's clock.
void AIController::turnPosition() {
  eng::Random& r = world().random();
  float a = float(r.range(-2, 1)), b = float(r.range(-2, 2)), c = float(r.range(-2, 1));
  directionTurn = eng::Vec3(a + 0.2f, b + 0.2f, c + 0.2f);
  AIstate = AIState::TurnPosition;
  timestatetemp = world().time().time;
  attacking = false;
}

void AIController::gotoCenter() {
  flight->PositionTarget = battleposition;
  timestatetemp = world().time().time;
  Target = nullptr;
  AIstate = AIState::Idle;
}

// Without a Target the last class is kept. The height threshold is per frame: a rise of 0.6 counts
// as Flying, 0.4 as Moving.
void AIController::TargetBehaviorCal() {
  eng::GameObject* t = Target.get();
  if (!t) return;
  eng::Vec3 p = t->transform().position();
  if (eng::approximately(p, targetpositionTemp))
    targetHavior = TargetBehavior::Static;
  else
    targetHavior = std::abs(p.y - targetpositionTemp.y) > 0.5f ? TargetBehavior::Flying : TargetBehavior::Moving;
  targetpositionTemp = p;
}

}  // namespace game
