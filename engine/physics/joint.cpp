#include "engine/physics/joint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {

// A frame at `point` whose x axis is `dir`: Bullet's cone-twist twists about its frame's x
// axis and a hinge turns about its frame's z axis.
btTransform frameAlong(Vec3 point, Vec3 dir, bool zAxis) {
  const Vec3 from = zAxis ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
  const Vec3 to = dir;
  return toBt(point, fromToRotation(from, to));
}

// The body's own simulated pose (its object's position and rotation, scale aside).
btTransform bodyPose(const Rigidbody& rb) { return rb.slot().body->getWorldTransform(); }

bool simulated(const Rigidbody* rb) { return rb && rb->slot().body && rb->slot().inWorld; }

}  // namespace

Joint::Joint() = default;
Joint::~Joint() {
  release();
  if (physics_) physics_->removeJoint(*this);
}

void Joint::onEnable() {
  physics_ = &Physics::of(world());
  physics_->addJoint(*this);
  refused_ = false;
}

void Joint::onDisable() {
  release();
  if (physics_) physics_->removeJoint(*this);
  physics_ = nullptr;
}

void Joint::release() {
  if (constraint_ && physics_) {
    physics_->impl().world.removeConstraint(constraint_.get());
    // A body held at rest was put to sleep: let go, it falls.
    for (Rigidbody* rb : {bodyA_.get(), bodyB_.get()})
      if (rb && rb->slot().body) rb->slot().body->activate(true);
  }
  constraint_.reset();
  bodyA_.reset();
  bodyB_.reset();
}

void Joint::bodyGone(Rigidbody& rb) {
  if (bodyA_.id() == rb.id() || bodyB_.id() == rb.id()) release();
}

void Joint::physicsGone() {
  constraint_.reset();  // the dynamics world that held it is gone already
  bodyA_.reset();
  bodyB_.reset();
  physics_ = nullptr;
}

void Joint::prepareStep() {
  Rigidbody* a = gameObject().get<Rigidbody>();
  Rigidbody* b = connectedBody.get();
  if (constraint_ && (a != bodyA_.get() || b != bodyB_.get())) release();  // a body was swapped
  if (constraint_ || refused_ || !simulated(a) || (b && !simulated(b))) return;
  if (!b && connectedBody.id() != 0) return;  // its other body is gone: it holds nothing now
  if (a == b) {
    logError("Joint on '" + gameObject().name + "': connected to its own body; it holds nothing");
    refused_ = true;
    return;
  }
  const Vec3 worldAnchor = transform().transformPoint(anchor);
  const Vec3 worldAxis = transform().transformDirection(glm::length(axis) > 1e-6f ? axis : Vec3(1, 0, 0));
  const bool hinge = jointType == JointType::Hinge;
  const btTransform inWorld = frameAlong(worldAnchor, worldAxis, hinge);
  const btTransform frameA = bodyPose(*a).inverse() * inWorld;
  btRigidBody& ba = *a->slot().body;
  // Held to the world, the other side is Bullet's fixed body with the frame as placed now
  // (its one-body constructors keep the frame's turn in the body's space, so a body made
  // turned would start away from its own rest angle).
  btRigidBody& bb = b ? *b->slot().body : btTypedConstraint::getFixedBody();
  const btTransform frameB = b ? bodyPose(*b).inverse() * inWorld : inWorld;
  if (hinge) {
    auto h = std::make_unique<btHingeConstraint>(ba, bb, frameA, frameB);
    const float lo = std::clamp(std::min(minAngle, maxAngle), -180.f, 0.f);
    const float hi = std::clamp(std::max(minAngle, maxAngle), 0.f, 180.f);
    h->setLimit(lo * kDeg2Rad, hi * kDeg2Rad);
    constraint_ = std::move(h);
  } else {
    auto c = std::make_unique<btConeTwistConstraint>(ba, bb, frameA, frameB);
    const float swing = std::clamp(swingLimit, 0.f, 180.f) * kDeg2Rad;
    c->setLimit(swing, swing, std::clamp(twistLimit, 0.f, 180.f) * kDeg2Rad);
    constraint_ = std::move(c);
  }
  physics_->impl().world.addConstraint(constraint_.get(), !enableCollision);
  ba.activate(true);
  if (b) b->slot().body->activate(true);
  bodyA_ = Ref<Rigidbody>(a);
  bodyB_ = Ref<Rigidbody>(b);
}

float Joint::hingeAngle() const {
  if (jointType != JointType::Hinge || !constraint_) return 0;
  return static_cast<btHingeConstraint*>(constraint_.get())->getHingeAngle() / kDeg2Rad;
}

void Joint::describe(Describe<Joint>& d) {
  d.field("jointType", &Joint::jointType)
      .field("connectedBody", &Joint::connectedBody)
      .field("anchor", &Joint::anchor)
      .field("axis", &Joint::axis)
      .field("minAngle", &Joint::minAngle)
      .field("maxAngle", &Joint::maxAngle)
      .field("swingLimit", &Joint::swingLimit)
      .field("twistLimit", &Joint::twistLimit)
      .field("enableCollision", &Joint::enableCollision);
}

namespace {
const bool kJointTypeNames = (describeEnum<JointType>({{JointType::Ball, "Ball"}, {JointType::Hinge, "Hinge"}}), true);
}  // namespace

ENG_REGISTER(Joint);

}  // namespace eng
