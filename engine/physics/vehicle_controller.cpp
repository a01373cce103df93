/*
 * Turns throttle, brake and steering input into wheel forces on a Bullet ray-cast vehicle built
 * around the object's Rigidbody. Enabling only registers with Physics; prepareStep builds the
 * vehicle once the body is in the world, then feeds it force, brake and steering angle for the
 * coming step. Bullet casts the wheel rays through Raycaster while stepping, and update copies the
 * resulting wheel poses to the visual Transforms. The vehicle borrows the body and the physics
 * world, so bodyGone, physicsGone and onDisable tear it down before either pointer goes stale.
 */
#include "engine/physics/vehicle_controller.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace eng {

// Wheel rays that skip the chassis itself, triggers and layers outside the ground mask.
struct VehicleController::Raycaster : public btVehicleRaycaster {
  detail::PhysicsImpl* impl = nullptr;
  const btCollisionObject* chassis = nullptr;
  uint32_t mask = 0xffffffffu;

  // The scene rays' walk with its exact primitive tests: a wheel over a slab is answered at
  // once, where Bullet's general convex cast iterates its way to the face.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    float fraction = 1;
    btVector3 normal;
    const btCollisionObject* hit = detail::castWheelRay(*impl, from, to, mask, chassis, fraction, normal);
    if (!hit) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(hit);
    // The hit point is derived from the fraction: a ray from y = 1 down to y = -1 with fraction
    // 0.25 hits at y = 0.5.
    result.m_hitPointInWorld.setInterpolate3(from, to, fraction);
    result.m_hitNormalInWorld = normal;
    result.m_distFraction = fraction;
    // The vehicle pushes on what it hits through btRigidBody; static objects get Bullet's
    // shared fixed body.
    return (void*)(body ? body : &btTypedConstraint::getFixedBody());
  }
};

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
  destroyVehicle();
  if (physics_) physics_->removeVehicle(*this);
}

void VehicleController::onEnable() {
  physics_ = &Physics::of(world());
  physics_->addVehicle(*this);
}

// The vehicle goes first, because destroyVehicle needs physics_ to take the action out of the
// world.
void VehicleController::onDisable() {
  destroyVehicle();
  if (physics_) physics_->removeVehicle(*this);
  physics_ = nullptr;
}

// The order matters: the world holds a plain pointer to the action and the vehicle one to the
// raycaster, so each user is removed before what it uses. Calling this with no vehicle built is
// harmless.
void VehicleController::destroyVehicle() {
  if (vehicle_ && physics_) physics_->impl().world.removeAction(vehicle_.get());
  vehicle_.reset();
  raycaster_.reset();
  body_ = nullptr;
}

// Other bodies are ignored. After the teardown, prepareStep builds a new vehicle as soon as the
// object has a body in the world again.
void VehicleController::bodyGone(Rigidbody& rb) {
  if (&rb == body_) destroyVehicle();
}

// Must be called while the physics world still exists, since removing the action touches it.
// Clearing physics_ keeps the destructor from calling back into it.
void VehicleController::physicsGone() {
  destroyVehicle();
  physics_ = nullptr;
}

// The three inputs are held until set again and take effect at the next prepareStep.
void VehicleController::setThrottle(float t) { throttle_ = std::clamp(t, -1.f, 1.f); }
void VehicleController::setBrake(float b) { brake_ = std::clamp(b, 0.f, 1.f); }
void VehicleController::setSteer(float s) { steer_ = std::clamp(s, -1.f, 1.f); }

// Signed speed along the object's forward axis: negative when rolling backwards, 0 without a body.
float VehicleController::forwardSpeed() const {
  auto* rb = gameObject().get<Rigidbody>();
  return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.f;
}

bool VehicleController::wheelGrounded(int i) const {
  if (!vehicle_ || i < 0 || i >= vehicle_->getNumWheels()) return false;
  return vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

// Meant to run once per fixed step, as steering advances by fixedDeltaTime. Suspension, friction,
// wheel layout and groundLayers are read only when the vehicle is built; forces, speeds and
// steering limits are read on every call.
void VehicleController::prepareStep() {
  if (!physics_ || !isActiveAndEnabled()) return;
  if (!vehicle_) {
    Rigidbody* rb = gameObject().get<Rigidbody>();
    // The body may join the world later than this component, so the build is simply tried again on
    // the next call.
    if (!rb || rb->slot().physics != physics_ || !rb->slot().inWorld) return;
    body_ = rb;
    raycaster_ = std::make_unique<Raycaster>();
    raycaster_->impl = &physics_->impl();
    raycaster_->chassis = rb->slot().body.get();
    raycaster_->mask = uint32_t(groundLayers);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionDamping;
    tuning.m_frictionSlip = frictionSlip;
    // Bullet wants centimetres here: a rest length of 0.4 m allows 60 cm of travel.
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100 * 1.5f;
    tuning.m_maxSuspensionForce = maxSuspensionForce;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, rb->slot().body.get(), raycaster_.get());
    // Axis indices for right, up and forward: x, y and z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (size_t i = 0; i < wheelPositions.size(); ++i) {
      // The first two entries of wheelPositions are the front wheels; the loop below relies on the
      // same order for drive and steering.
      auto& w = vehicle_->addWheel(toBt(wheelPositions[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                   suspensionRestLength, wheelRadius, tuning, i < 2);
      w.m_rollInfluence = rollInfluence;
    }
    // Setting an engine force does not wake a Bullet body, so a chassis that fell asleep would
    // ignore the throttle.
    rb->setCanSleep(false);
    physics_->impl().world.addAction(vehicle_.get());
  }
  float t = throttle_, b = brake_, s = steer_;
  if (useKeys) {
    Input& in = world().input();
    float kt = in.getAxisRaw(throttleAxis);
    float ks = in.getAxisRaw(steerAxis);
    // A key axis replaces the value set by code only while it is off zero.
    if (kt != 0) t = std::clamp(kt, -1.f, 1.f);
    if (ks != 0) s = std::clamp(ks, -1.f, 1.f);
    if (in.getButton(brakeButton)) b = 1;
  }
  // Braking near standstill becomes reverse throttle: brake_ 0.6, no throttle and 0.2 m/s give t =
  // -0.6 and b = 0. Since the test reads brake_, holding brakeButton alone still brakes.
  if (reverseOnBrake && brake_ > 0 && t <= 0 && forwardSpeed() < 0.5f) {
    t = -brake_;
    b = 0;
  }
  float dt = world().time().fixedDeltaTime;
  float target = s * maxSteerAngle;
  // Turning back toward straight may be quicker than turning out, so a let-go key stops the
  // turn at once instead of steering on while the wheels come round.
  const bool returning = std::abs(target) < std::abs(steerAngle_) || target * steerAngle_ < 0;
  // Degrees allowed this step: 90 per second at dt 0.02 gives 1.8. Going from 10 to -20 uses the
  // return speed until the angle crosses zero, then steerSpeed. A steerReturnSpeed of 0 means
  // steerSpeed both ways.
  float stepDeg = (returning && steerReturnSpeed > 0 ? steerReturnSpeed : steerSpeed) * dt;
  // The clamp lands exactly on the target without overshoot; it needs stepDeg >= 0.
  steerAngle_ += std::clamp(target - steerAngle_, -stepDeg, stepDeg);
  int n = vehicle_->getNumWheels();
  // Each wheel is written every step, undriven ones with 0, because Bullet keeps the last value.
  // motorForce applies per driven wheel, not shared among them. Rear wheels turn against the
  // front: steerAngle_ 20 with rearSteer 0.5 gives -10 degrees.
  for (int i = 0; i < n; ++i) {
    bool front = i < 2;
    bool driven = front ? driveFront : driveRear;
    vehicle_->applyEngineForce(driven ? t * motorForce : 0.f, i);
    vehicle_->setBrake(b * brakeForce, i);
    // Bullet turns a wheel about its down axis (0, -1, 0): a positive value steers toward +x.
    vehicle_->setSteeringValue((front ? steerAngle_ : -steerAngle_ * rearSteer) * kDeg2Rad, i);
  }
}

void VehicleController::update() {
  if (!vehicle_) return;
  // wheels pairs with wheelPositions by index; surplus or empty entries are skipped.
  for (size_t i = 0; i < wheels.size() && int(i) < vehicle_->getNumWheels(); ++i) {
    Transform* t = wheels[i].get();
    if (!t) continue;
    // True takes the chassis pose from the body's motion state, if it has one, rather than from
    // the raw simulation pose.
    vehicle_->updateWheelTransform(int(i), true);
    const btTransform& w = vehicle_->getWheelInfo(int(i)).m_worldTransform;
    t->setPosition(fromBt(w.getOrigin()));
    t->setRotation(fromBt(w.getRotation()));
  }
}

// The held inputs are exposed only through their clamping setters, not as fields.
void VehicleController::describe(Describe<VehicleController>& d) {
  d.field("motorForce", &VehicleController::motorForce)
      .field("brakeForce", &VehicleController::brakeForce)
      .field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .field("steerSpeed", &VehicleController::steerSpeed)
      .field("steerReturnSpeed", &VehicleController::steerReturnSpeed)
      .field("wheelRadius", &VehicleController::wheelRadius)
      .field("suspensionRestLength", &VehicleController::suspensionRestLength)
      .field("suspensionStiffness", &VehicleController::suspensionStiffness)
      .field("suspensionDamping", &VehicleController::suspensionDamping)
      .field("suspensionCompression", &VehicleController::suspensionCompression)
      .field("frictionSlip", &VehicleController::frictionSlip)
      .field("rollInfluence", &VehicleController::rollInfluence)
      .field("maxSuspensionForce", &VehicleController::maxSuspensionForce)
      .field("wheelPositions", &VehicleController::wheelPositions)
      .field("driveFront", &VehicleController::driveFront)
      .field("driveRear", &VehicleController::driveRear)
      .field("useKeys", &VehicleController::useKeys)
      .field("throttleAxis", &VehicleController::throttleAxis)
      .field("steerAxis", &VehicleController::steerAxis)
      .field("brakeButton", &VehicleController::brakeButton)
      .field("rearSteer", &VehicleController::rearSteer)
      .field("reverseOnBrake", &VehicleController::reverseOnBrake)
      .field("groundLayers", &VehicleController::groundLayers)
      .field("wheels", &VehicleController::wheels)
      .method("SetThrottle", &VehicleController::setThrottle)
      .method("SetBrake", &VehicleController::setBrake)
      .method("SetSteer", &VehicleController::setSteer);
}

ENG_REGISTER(VehicleController);

}  // namespace eng
