/*
 * Holds a rigid body's settings and passes them to a Bullet body while one exists. Setters store a
 * value in the component first, then push it through applySettings or a narrower call, so a
 * setting made before the body exists is kept. The Bullet body, its Physics and the velocities
 * waiting for a body live in the slot, which Physics also works on. Enabling hands the component
 * to Physics, while disabling or destroying it takes it out again. Pose changes go to the
 * transform first and are copied to the body from there.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"

namespace eng {

// slot_ is raw storage that BodySlot is constructed into, so the reserved size must follow any
// change to BodySlot's fields.
static_assert(sizeof(detail::BodySlot) == detail::kBodySlotSize && alignof(detail::BodySlot) <= 8);

Rigidbody::Rigidbody() {
  ::new (static_cast<void*>(slot_)) detail::BodySlot();
  // A body never takes contact callbacks itself (the class is final).
  Collision none;
  Component::onCollisionEnter(none);
  Component::onCollisionStay(none);
  Component::onCollisionExit(none);
}

// The base trigger handlers need a Collider reference, which the constructor does not have, so
// they run here instead. TriggerExit is tested because it is the last of the three calls.
void Rigidbody::markTriggerCallbacks(Collider& any) {
  if (skips(Callback::TriggerExit)) return;
  Component::onTriggerEnter(any);
  Component::onTriggerStay(any);
  Component::onTriggerExit(any);
}

// The body must leave Physics before the slot is destroyed, because removal still works on this
// component. The slot was built with placement new, so its destructor has to be called by hand.
Rigidbody::~Rigidbody() {
  if (slot().physics) slot().physics->removeBody(*this, true);
  slot().~BodySlot();
}

void Rigidbody::onEnable() { Physics::of(world()).addBody(*this); }

void Rigidbody::onDisable() {
  if (slot().physics) slot().physics->removeBody(*this);
}

// Pushes all the settings again rather than just the changed one. Without a body only the slot's
// kinematic copy is updated.
void Rigidbody::applySettings() {
  auto& s = slot();
  s.kinematic = isKinematic_;
  if (!s.body) return;
  btRigidBody& b = *s.body;
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (isKinematic_) {
    // Bullet marks a body static when its mass is set to zero, so the collision flags are written
    // after this call. In the other order the body would be both static and kinematic.
    b.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = b.getCollisionShape();
    // Bullet's compound estimates inertia from its bounding box, so a lone part is asked directly.
    // A sphere of radius 1 and mass 1 gives 0.4 by itself, against about 0.67 for the box around
    // it. With no colliders a small non-zero inertia is used, since Bullet treats zero as unable
    // to turn.
    if (s.colliders.size() == 1 && s.compound && s.compound->getNumChildShapes() == 1)
      s.compound->getChildShape(0)->calculateLocalInertia(mass_, inertia);
    else if (!s.colliders.empty() && shape)
      shape->calculateLocalInertia(mass_, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.1f * mass_);
    b.setCollisionFlags(flags);
    b.setMassProps(mass_, inertia);
    b.updateInertiaTensor();
    if (canSleep_) {
      // Only the disabled state is replaced, so changing a setting on a sleeping body does not
      // wake it.
      if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
    } else {
      b.forceActivationState(DISABLE_DEACTIVATION);
    }
  }
  // Without this flag Bullet would overwrite the body's own gravity with the world's, and
  // useGravity would have no effect.
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  Vec3 g = (useGravity_ && !isKinematic_ && s.physics) ? s.physics->gravity() : Vec3(0);
  b.setGravity(toBt(g));
  b.setDamping(linearDamping_, angularDamping_);
  // A frozen axis gets factor 0 and a free one 1: FreezePositionY alone gives a linear factor of
  // (1, 0, 1).
  auto bit = [&](RigidbodyConstraints m) { return hasAll(constraints_, m) ? 0.f : 1.f; };
  b.setLinearFactor(btVector3(bit(RigidbodyConstraints::FreezePositionX), bit(RigidbodyConstraints::FreezePositionY),
                              bit(RigidbodyConstraints::FreezePositionZ)));
  b.setAngularFactor(btVector3(bit(RigidbodyConstraints::FreezeRotationX), bit(RigidbodyConstraints::FreezeRotationY),
                               bit(RigidbodyConstraints::FreezeRotationZ)));
  detail::storeDrag(b, drag_, angularDrag_);
}

// The floor keeps a dynamic body from becoming static in Bullet, and keeps the division by mass in
// addForce valid.
void Rigidbody::setMass(float m) {
  mass_ = std::max(1e-4f, m);
  applySettings();
}

void Rigidbody::setDrag(float d) {
  drag_ = d < 0 ? 0 : d;
  if (slot().body) detail::storeDrag(*slot().body, drag_, angularDrag_);
}

void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = d < 0 ? 0 : d;
  if (slot().body) detail::storeDrag(*slot().body, drag_, angularDrag_);
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  applySettings();
  wakeUp();
}

void Rigidbody::setIsKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  if (slot().physics) {
    // The kind decides which pairs Bullet tests: take the body out and put it back.
    slot().dirty = true;
    slot().physics->markDirty();
    applySettings();
    wakeUp();
  }
}

// Bits outside FreezeAll are dropped, which matters because the reflected property casts a plain
// int.
void Rigidbody::setConstraints(RigidbodyConstraints c) {
  constraints_ = c & RigidbodyConstraints::FreezeAll;
  applySettings();
}

// Turning this off clears all three rotation bits, including one that was set individually.
void Rigidbody::setFreezeRotation(bool on) {
  setConstraints(on ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                    : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}

// Bullet scales velocity by (1 - d)^dt, so 0.5 halves the speed over one second.
void Rigidbody::setLinearDamping(float d) {
  linearDamping_ = std::clamp(d, 0.f, 1.f);
  applySettings();
}

void Rigidbody::setAngularDamping(float d) {
  angularDamping_ = std::clamp(d, 0.f, 1.f);
  applySettings();
}

void Rigidbody::setCanSleep(bool on) {
  canSleep_ = on;
  applySettings();
}

Vec3 Rigidbody::velocity() const {
  return slot().body ? fromBt(slot().body->getLinearVelocity()) : slot().pendingVelocity;
}

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// A non-finite value leaves the old velocity in place. With FreezePositionY, (3, 4, 0) reaches the
// body as (3, 0, 0); a zero velocity does not wake a sleeper.
void Rigidbody::setVelocity(Vec3 v) {
  if (!finite(v)) return;
  if (!slot().body) {
    slot().pendingVelocity = v;
    return;
  }
  slot().body->setLinearVelocity(toBt(v) * slot().body->getLinearFactor());
  if (glm::dot(v, v) > 0) slot().body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return (slot().body ? fromBt(slot().body->getAngularVelocity()) : slot().pendingAngular) * kRad2Deg;
}

// Callers use degrees per second; the body and the pending value hold radians.
void Rigidbody::setAngularVelocity(Vec3 w) {
  if (!finite(w)) return;
  Vec3 r = w * kDeg2Rad;
  if (!slot().body) {
    slot().pendingAngular = r;
    return;
  }
  slot().body->setAngularVelocity(toBt(r) * slot().body->getAngularFactor());
  if (glm::dot(r, r) > 0) slot().body->activate(true);
}

float Rigidbody::speed() const { return glm::length(velocity()); }

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

namespace {
// Reads the pose back from the transform, so the transform must be set first. The interpolation
// pose is written too, or Bullet would blend from the old place. Velocities are kept.
void teleport(Rigidbody& rb, detail::BodySlot& s) {
  if (!s.body) return;
  btTransform t = toBt(rb.transform().position(), rb.transform().rotation());
  s.body->setWorldTransform(t);
  s.body->setInterpolationWorldTransform(t);
  s.poseKey = detail::chainKey(rb.transform());
  if (!rb.isKinematic()) s.body->activate(true);
}
}  // namespace

void Rigidbody::setPosition(Vec3 p) {
  transform().setPosition(p);
  teleport(*this, slot());
}

void Rigidbody::setRotation(Quat q) {
  transform().setRotation(q);
  teleport(*this, slot());
}

void Rigidbody::movePosition(Vec3 p) {
  if (isKinematic_)
    transform().setPosition(p);  // the next step moves the body there
  else
    setPosition(p);
}

void Rigidbody::moveRotation(Quat q) {
  if (isKinematic_)
    transform().setRotation(q);
  else
    setRotation(q);
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  if (isKinematic_ || !finite(f)) return;
  auto& s = slot();
  if (!s.body) {
    // With no body there is no step to integrate over, so only the instant modes are kept: an
    // impulse of 10 on mass 2 adds 5 to the pending velocity. Force and Acceleration are dropped.
    if (mode == ForceMode::Impulse)
      s.pendingVelocity += f / mass_;
    else if (mode == ForceMode::VelocityChange)
      s.pendingVelocity += f;
    return;
  }
  btVector3 v = toBt(f);
  switch (mode) {
    case ForceMode::Force:
      s.body->applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying by it first cancels that out.
      s.body->applyCentralForce(v * mass_);
      break;
    case ForceMode::Impulse:
      s.body->applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      s.body->applyCentralImpulse(v * mass_);
      break;
  }
  s.body->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 f, ForceMode mode) { addForce(transform().rotation() * f, mode); }

void Rigidbody::addForceAtPosition(Vec3 f, Vec3 point, ForceMode mode) {
  if (isKinematic_ || !finite(f) || !finite(point)) return;
  auto& s = slot();
  // Without a body the point is ignored and no spin is stored.
  if (!s.body) return addForce(f, mode);
  btVector3 v = toBt(f);
  // The lever arm is in world space: a force (0, 0, 10) at offset (1, 0, 0) gives a torque of (0,
  // -10, 0).
  btVector3 rel = toBt(point - position());
  switch (mode) {
    case ForceMode::Force:
      s.body->applyForce(v, rel);
      break;
    case ForceMode::Acceleration:
      s.body->applyForce(v * mass_, rel);
      break;
    case ForceMode::Impulse:
      s.body->applyImpulse(v, rel);
      break;
    case ForceMode::VelocityChange:
      s.body->applyImpulse(v * mass_, rel);
      break;
  }
  s.body->activate(true);
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
  if (isKinematic_ || !slot().body || !finite(t)) return;
  btRigidBody& b = *slot().body;
  btVector3 v = toBt(t);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(v);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(v);
      break;
    case ForceMode::Acceleration:
      // Torque is inertia times angular acceleration, and Bullet keeps the inverse inertia, hence
      // the inversion. Acceleration and VelocityChange take degrees, unlike the other two modes.
      b.applyTorque(b.getInvInertiaTensorWorld().inverse() * (v * kDeg2Rad));
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + v * kDeg2Rad * b.getAngularFactor());
      break;
  }
  b.activate(true);
}

// Strength falls linearly with distance from the real centre, while the direction is taken from a
// centre lowered by upwardsModifier. With force 100, radius 10, modifier 4 and the body 3 along x,
// the scale is 0.7 and the direction (0.6, 0.8, 0), giving (42, 56, 0). A radius of zero or less
// means no falloff and no limit.
void Rigidbody::addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
  Vec3 p = position();
  float dist = glm::length(p - center);
  if (radius > 0 && dist >= radius) return;
  float scale = radius > 0 ? 1.f - dist / radius : 1.f;
  Vec3 dir = p - (center - Vec3(0, upwardsModifier, 0));
  float len = glm::length(dir);
  dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
  addForce(dir * (force * scale), mode);
}

bool Rigidbody::isSleeping() const { return slot().body && slot().body->getActivationState() == ISLAND_SLEEPING; }

// The state is forced, so this also works on a body whose canSleep is off.
void Rigidbody::sleep() {
  if (!slot().body || isKinematic_) return;
  slot().body->setLinearVelocity(btVector3(0, 0, 0));
  slot().body->setAngularVelocity(btVector3(0, 0, 0));
  slot().body->forceActivationState(ISLAND_SLEEPING);
}

// Plain activation would leave the body free to fall asleep again, so kinematic and non-sleeping
// bodies get the disabled state back.
void Rigidbody::wakeUp() {
  if (!slot().body) return;
  if (isKinematic_ || !canSleep_)
    slot().body->forceActivationState(DISABLE_DEACTIVATION);
  else
    slot().body->activate(true);
}

// Writes go through the setters, so reflected values get the same clamping and body updates as
// calls from code.
void Rigidbody::describe(Describe<Rigidbody>& d) {
  d.property<float>(
       "mass", [](const Rigidbody& r) { return r.mass(); }, [](Rigidbody& r, const float& v) { r.setMass(v); })
      .property<float>(
          "drag", [](const Rigidbody& r) { return r.drag(); }, [](Rigidbody& r, const float& v) { r.setDrag(v); })
      .property<float>(
          "angularDrag", [](const Rigidbody& r) { return r.angularDrag(); },
          [](Rigidbody& r, const float& v) { r.setAngularDrag(v); })
      .property<bool>(
          "useGravity", [](const Rigidbody& r) { return r.useGravity(); },
          [](Rigidbody& r, const bool& v) { r.setUseGravity(v); })
      .property<bool>(
          "isKinematic", [](const Rigidbody& r) { return r.isKinematic(); },
          [](Rigidbody& r, const bool& v) { r.setIsKinematic(v); })
      .property<int>(
          "constraints", [](const Rigidbody& r) { return int(r.constraints()); },
          [](Rigidbody& r, const int& v) { r.setConstraints(RigidbodyConstraints(v)); })
      .property<float>(
          "linearDamping", [](const Rigidbody& r) { return r.linearDamping(); },
          [](Rigidbody& r, const float& v) { r.setLinearDamping(v); })
      .property<float>(
          "angularDamping", [](const Rigidbody& r) { return r.angularDamping(); },
          [](Rigidbody& r, const float& v) { r.setAngularDamping(v); })
      .property<bool>(
          "canSleep", [](const Rigidbody& r) { return r.canSleep(); },
          [](Rigidbody& r, const bool& v) { r.setCanSleep(v); })
      .method("WakeUp", &Rigidbody::wakeUp)
      .method("Sleep", &Rigidbody::sleep);
}

ENG_REGISTER(Rigidbody);

}  // namespace eng
