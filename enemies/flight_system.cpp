/*
 * Moves an enemy aircraft once per physics step. The powered path smooths the steering point,
 * turns the body toward it and blends its velocity; the Sangsung path moves the transform instead
 * and returns before the velocity code. SpeedUp drives MoveSpeed toward SpeedMax while each
 * powered step draws it back toward Speed, so a boost fades unless SpeedUp is called again.
 */
#include "enemies/flight_system.h"

#include "enemies/weapon_controller.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "weapons/damage_manager.h"

namespace game {

ENG_REGISTER(FlightSystem);

void FlightSystem::ClassFields::describe(eng::Describe<ClassFields>& d) { d.field("speed", &ClassFields::speed); }

void FlightSystem::describe(eng::Describe<FlightSystem>& d) {
  d.field("Speed", &FlightSystem::Speed)
      .field("SpeedMax", &FlightSystem::SpeedMax)
      .field("MoveSpeed", &FlightSystem::MoveSpeed)
      .field("RotationSpeed", &FlightSystem::RotationSpeed)
      .field("SpeedYaw", &FlightSystem::SpeedYaw)
      .field("DampingTarget", &FlightSystem::DampingTarget)
      .field("Sangsung", &FlightSystem::Sangsung)
      .field("FollowTarget", &FlightSystem::FollowTarget)
      .field("PositionTarget", &FlightSystem::PositionTarget)
      .field("DamageManage", &FlightSystem::DamageManage)
      .field("WeaponControl", &FlightSystem::WeaponControl)
      .field("yaw", &FlightSystem::yaw)
      .field("rspeed", &FlightSystem::rspeed)
      .field("rely", &FlightSystem::rely)
      .field("relx", &FlightSystem::relx)
      .method("SpeedUp", &FlightSystem::SpeedUp);
}

void FlightSystem::awake() {
  myTransform = &transform();
  myRigidbody = gameObject().get<eng::Rigidbody>();
  DamageManage = gameObject().get<DamageManager>();
  WeaponControl = gameObject().get<WeaponController>();
}

// With the default SpeedMax and a 0.02 s step, 100 becomes 280, a fifth of the way to 1000.
void FlightSystem::SpeedUp() { MoveSpeed = eng::lerp(MoveSpeed, SpeedMax, 10 * world().time().deltaTime); }

void FlightSystem::fixedUpdate() {
  eng::Rigidbody* rb = myRigidbody.get();
  if (Sangsung) {
    if (rb) rb->sleep();
  } else {
    if (!rb) return;
    rb->wakeUp();
  }
  const float dt = world().time().deltaTime;
  eng::Vec3 velocityTarget(0);
  if (Sangsung) {
    myTransform->translate(myTransform->forward() * 40.f * dt, eng::Space::World);
  } else if (FollowTarget) {
    positionTarget = eng::lerp(positionTarget, PositionTarget, dt * DampingTarget);
    eng::Vec3 n = eng::normalized(myTransform->inverseTransformPoint(positionTarget));
    mainRot = eng::lookRotation(positionTarget - myTransform->position());
    eng::Quat rot = eng::nlerp(rb->rotation(), mainRot, dt * RotationSpeed);
    // The lean stands on the right of the product, so it acts in the aircraft's own axes; with n.x
    // 0.5 and relx 10 the roll term is -5.
    rot = rot * eng::euler(-n.y * rely, 0, -n.x * relx);
    rb->setRotation(rot);
    velocityTarget = (rot * eng::Vec3(0, 0, 1)) * (Speed + MoveSpeed);
  }
  // Past this point rb is set: only the Sangsung path gets this far without a body.
  if (Sangsung) return;
  // Without FollowTarget the target velocity is zero, so the aircraft brakes toward a standstill.
  rb->setVelocity(eng::lerp(rb->velocity(), velocityTarget, dt * 10));
  yaw = eng::lerp(yaw, 0.f, dt);
  MoveSpeed = eng::lerp(MoveSpeed, Speed, dt);
}

}  // namespace game
