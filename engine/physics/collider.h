// Base of every collider component: the shape's centre, trigger flag and surface material,
// world bounds and the body it belongs to. Colliders with no Rigidbody on their object or an
// ancestor are static; solid colliders under a Rigidbody form that body's compound shape.
// Game code reads bounds() and attachedRigidbody() and flips isTrigger at run time.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collision.h"

class btCollisionShape;

namespace eng {

template <class T>
class Describe;
class Physics;
class Rigidbody;
namespace detail {
struct ColliderSlot;
inline constexpr size_t kColliderSlotSize = 96;
}  // namespace detail

/// A shape in the physics world (abstract: use Box/Sphere/Capsule/Mesh/TerrainCollider).
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  /// A trigger reports overlaps (onTriggerEnter/Exit) and never pushes anything.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);
  /// Shape centre in the object's local space, metres.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  /// Friction coefficient, 0 (ice) to about 1; contacts multiply the two values.
  float friction() const { return friction_; }
  void setFriction(float f);
  /// Restitution, 0 (no bounce) to 1.
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);

  /// World-space box around the shape (zero size while the collider is inactive).
  virtual Bounds bounds() const;
  /// The body this collider moves with, or nullptr when it is static.
  Rigidbody* attachedRigidbody() const;
  /// True when `worldPoint` lies inside the shape (primitive shapes only).
  virtual bool containsPoint(Vec3 worldPoint) const;

  /// Triangles of the shape in world space, for building the navigation mesh.
  virtual void collectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<Collider>& d);

  // ---- used by the physics module ----
  /// A new Bullet shape for the given world scale.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) = 0;
  /// Box around the shape in the object's local space (centre included, before scale).
  virtual Bounds localBounds() const = 0;
  /// The physics layer's record (reachable from a const collider, as it was through a pointer).
  detail::ColliderSlot& slot() const;  // defined with the record, in physics_internal.h
  /// World pose of the shape's frame: object pose with the scaled centre applied.
  void shapePose(Vec3& position, Quat& rotation) const;
  /// Offset of the Bullet shape's origin from the centre, in local units (terrains).
  virtual Vec3 shapeOffset() const { return Vec3(0); }

 protected:
  /// Appends triangle abc turned so that its normal points away from `inside`.
  static void addTriangle(std::vector<Vec3>& v, std::vector<int>& idx, Vec3 a, Vec3 b, Vec3 c, Vec3 inside);
  /// Appends the 12 triangles of a box given in the object's local space.
  void addLocalBox(std::vector<Vec3>& v, std::vector<int>& idx, Vec3 localCenter, Vec3 localSize) const;
  /// Geometry changed: the shape is rebuilt before the next step or query.
  void shapeChanged();

 private:
  // Ordered so that no padding is left between the fields and the shape's own.
  float friction_ = 0.6f;
  Vec3 center_{0};
  float bounciness_ = 0;
  alignas(8) unsigned char slot_[detail::kColliderSlotSize];  // the physics layer's record, in place
  bool isTrigger_ = false;
};

}  // namespace eng
