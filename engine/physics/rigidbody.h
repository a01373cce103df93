// A dynamic or kinematic body: mass, velocities, forces, gravity and drag switches, freeze
// constraints and sleep. It gathers the solid colliders on its object and on descendants
// without their own body into one compound shape. Game components drive it; the physics
// module writes its pose back to the Transform after every step, and a Transform moved by
// code teleports it before the next step.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collision.h"

namespace eng {

template <class T>
class Describe;
class Physics;
class Collider;
namespace detail {
struct BodySlot;
inline constexpr size_t kBodySlotSize = 160;
}  // namespace detail

/// The axes a Rigidbody may not move or turn about (world axes), a set of flags combined with
/// | and & (an int never passes for one). Scene files write the bits as a whole number.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return RigidbodyConstraints(~int(a) & int(RigidbodyConstraints::FreezeAll));
}
/// True when `set` holds every flag of `flags`.
constexpr bool hasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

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
  /// The frozen axes (world axes).
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints c);
  bool freezeRotation() const { return hasAll(constraints_, RigidbodyConstraints::FreezeRotation); }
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
  // The record is state of the physics layer, not of the body's settings: reachable from a
  // const body, as it was through a pointer.
  detail::BodySlot& slot() const;  // defined with the record, in physics_internal.h
  /// Reapplies mass, flags, gravity, damping and constraints to the Bullet body.
  void applySettings();
  /// Marks the trigger callbacks as not taken (a body takes none, like contact callbacks),
  /// so that a scene without listeners gathers no contacts; called with the first collider.
  void markTriggerCallbacks(Collider& any);

 private:
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float linearDamping_ = 0;
  float angularDamping_ = 0;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool canSleep_ = true;
  // The physics layer's record of the body, kept in place (its size is checked where the
  // record is defined).
  alignas(8) unsigned char slot_[detail::kBodySlotSize];
};

}  // namespace eng
