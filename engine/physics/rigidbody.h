// A dynamic or kinematic body: mass, velocities, forces, gravity and drag switches, freeze
// constraints and sleep. It gathers the solid colliders on its object and on descendants
// without their own body into one compound shape. Game components drive it; the physics
// module writes its pose back to the Transform after every step, and a Transform moved by
// code teleports it before the next step.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collision.h"

namespace eng {

template <class T>
class Describe;
class Physics;
namespace detail {
struct BodySlot;
}

/// Bits of Rigidbody::constraints.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

/// Rigid body simulated by the World's Physics.
class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  /// Kilograms, > 0.
  float mass() const { return mass_; }
  void setMass(float m);
  /// Our linear drag, 1/seconds: every step v <- v * max(0, 1 - drag * dt).
  float drag() const { return drag_; }
  void setDrag(float d);
  /// Our angular drag, 1/seconds, same formula on the angular velocity.
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  /// A kinematic body is moved only by its Transform (or movePosition) and pushes others.
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  /// RigidbodyConstraints bits (world axes).
  int constraints() const { return constraints_; }
  void setConstraints(int c);
  bool freezeRotation() const {
    return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
  }
  void setFreezeRotation(bool on);
  /// Bullet's own damping per second (0-1), on top of drag; 0 by default.
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float d);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float d);
  /// False keeps the body awake for ever.
  bool canSleep() const { return canSleep_; }
  void setCanSleep(bool on);

  /// Metres per second.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  /// Degrees per second about each world axis.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  /// Length of the velocity, metres per second.
  float speed() const;

  /// World pose of the body; setting it teleports body and Transform.
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  /// Moves a kinematic body to `p` over the next step (a dynamic one is teleported).
  void movePosition(Vec3 p);
  void moveRotation(Quat q);

  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  /// Force given in the body's local axes.
  void addRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
  /// Force at a world point: adds the torque (point - position) x f.
  void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  /// Torque, newton-metres (or per the mode as for forces).
  void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  /// Push away from `center`: along the line from the centre (lowered by
  /// `upwardsModifier` metres) to the body, scaled by 1 - distance / radius (nothing
  /// beyond the radius; radius 0 reaches everywhere at full force).
  void addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void sleep();
  void wakeUp();

  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<Rigidbody>& d);

  // ---- used by the physics module ----
  detail::BodySlot& slot() { return *slot_; }
  /// Reapplies mass, flags, gravity, damping and constraints to the Bullet body.
  void applySettings();

 private:
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = 0;
  float linearDamping_ = 0;
  float angularDamping_ = 0;
  bool canSleep_ = true;
  std::unique_ptr<detail::BodySlot> slot_;
};

}  // namespace eng
