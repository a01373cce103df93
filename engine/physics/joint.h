// A joint that holds this object's Rigidbody to another body (or to the world) at an anchor:
// a ball-and-socket with a swing cone and a twist range, or a hinge with an angle range
// (Bullet's cone-twist and hinge constraints). Declared in scene files beside the body; made
// when both bodies are in the simulation, and dropped when this component or either body goes,
// whichever comes first. The robot's ragdoll limbs hang together with these.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class btTypedConstraint;

namespace eng {

template <class T>
class Describe;
class Physics;
class Rigidbody;

/// How a Joint lets its bodies move against each other.
enum class JointType : int {
  Ball,   ///< turns every way within a cone (swingLimit) and twists about its axis (twistLimit)
  Hinge,  ///< turns about its axis only, between minAngle and maxAngle
};

/// Holds the Rigidbody on this object to `connectedBody`.
class Joint final : public Component {
 public:
  Joint();
  ~Joint() override;

  JointType jointType = JointType::Ball;
  Ref<Rigidbody> connectedBody;  ///< the other body; none holds this one to its place in the world
  Vec3 anchor{0};                ///< where the two meet, metres in this object's space
  Vec3 axis{1, 0, 0};            ///< the hinge's axis, or the ball's twist axis (this object's space)
  float minAngle = -45;          ///< hinge: degrees it may turn back from where it was made (-180..0)
  float maxAngle = 45;           ///< hinge: degrees it may turn forward (0..180)
  float swingLimit = 45;         ///< ball: half angle of the cone its axis may swing in, degrees (0..180)
  float twistLimit = 30;         ///< ball: degrees it may twist either way about its axis (0..180)
  bool enableCollision = false;  ///< whether the two joined bodies collide with each other

  /// True while the constraint holds the bodies in the simulation.
  bool isHolding() const { return constraint_ != nullptr; }
  /// The current angle of a hinge from where it was made, degrees (0 for a ball).
  float hingeAngle() const;

  void onEnable() override;
  void onDisable() override;
  static void describe(Describe<Joint>& d);

  // ---- used by the physics module ----
  /// Before each step: makes the constraint once both bodies are simulated.
  void prepareStep();
  /// A body is about to leave the simulation: a constraint on it goes first.
  void bodyGone(Rigidbody& rb);
  void physicsGone();

 private:
  void release();
  Physics* physics_ = nullptr;
  std::unique_ptr<btTypedConstraint> constraint_;
  Ref<Rigidbody> bodyA_, bodyB_;  // what the constraint holds; a body leaving tells us first
  bool refused_ = false;  // the settings were reported bad once; not tried again until re-enabled
};

}  // namespace eng
