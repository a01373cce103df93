// Bullet-side state shared by the physics sources: the per-collider and per-body slots, the
// flags the pair tests read, conversions between our math types and Bullet's, and (through
// physics_impl.h) the dynamics world. Only engine/physics
// and engine/nav include it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/small_pool.h"
#include "engine/physics/body_pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {

class Collider;
class Rigidbody;
class Physics;
class Transform;
class GameObject;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

namespace detail {

inline constexpr int kFrozenBit = int(0x80000000u);
/// Our linear and angular drag ride in the Bullet body's two spare user fields, so that the
/// step's velocity pass reads nothing but the body. A drag that is not above zero is kept as
/// +0, and the sign bit of the first field says the body has a frozen axis: a body with
/// neither has both fields exactly 0 and the pass skips it without looking further (its
/// constraint factors sit on another cache line of the body). Call it after the body's constraint factors are set:
/// Rigidbody keeps a factor at 0 exactly on a frozen axis and all of them at 1 otherwise.
inline void storeDrag(btRigidBody& b, float drag, float angularDrag) {
  const btVector3& lf = b.getLinearFactor();
  const btVector3& af = b.getAngularFactor();
  bool frozen = lf.x() != 1 || lf.y() != 1 || lf.z() != 1 || af.x() != 1 || af.y() != 1 || af.z() != 1;
  b.setUserIndex2(std::bit_cast<int>(drag > 0 ? drag : 0.f) | (frozen ? kFrozenBit : 0));
  b.setUserIndex3(std::bit_cast<int>(angularDrag > 0 ? angularDrag : 0.f));
}
/// v <- v * max(0, 1 - drag * dt) on both velocities, then the frozen axes, for an awake
/// dynamic body with drag or a frozen axis.
void applyStoredDrag(btRigidBody& b, float dt);
inline void applyDrag(btRigidBody& b, float dt) {
  if ((b.getUserIndex2() | b.getUserIndex3()) != 0) applyStoredDrag(b, dt);
}

/// What a Bullet collision object stands for: a body (compound of solids) or one collider.
struct Proxy {
  Rigidbody* body = nullptr;      ///< set for a body's collision object
  Collider* collider = nullptr;   ///< set for a standalone collider (static or trigger)
  Rigidbody* attached = nullptr;  ///< body a standalone trigger moves with
  uint32_t quiet[2] = {0, 0};     ///< component count + 1 when known to take no contact (0) / trigger (1) callbacks
  // Refreshed before every step, so that the per-pair tests read no other memory.
  int layer = -1;  ///< the one layer of all its colliders, or -1 when they differ
  bool trigger = false;
  bool dynamic = false;  ///< a non-kinematic body
  bool ignores = false;  ///< some collider of it is named by ignoreCollision
  bool single = true;    ///< every collider sits on the same object as the body
};

/// The Proxy flags the per-pair tests need, kept in the Bullet object's user index so that
/// the broadphase and the dispatcher read nothing outside the object they already hold.
/// Objects that are not ours keep Bullet's -1 (negative: no flags).
namespace flag {
inline constexpr int Ours = 1 << 0;
inline constexpr int HasBody = 1 << 1;  ///< a body, or a trigger riding on one
inline constexpr int Trigger = 1 << 2;
inline constexpr int Dynamic = 1 << 3;
inline constexpr int Ignores = 1 << 4;
inline constexpr int NoShape = 1 << 5;  ///< a body without solid colliders: queries skip it
inline constexpr int LayerShift = 8;    ///< layer + 1 in bits 8-13; 0 when the colliders differ
}  // namespace flag
int flagsOf(const Proxy& p, bool noShape);
/// A body whose colliders are all triggers (a bullet): its empty shape makes no pairs and its
/// bounds are left alone, while its triggers ride on it as objects of their own.
inline bool shapeless(const btCollisionObject& o) {
  const int flags = o.getUserIndex();
  return flags >= 0 && (flags & flag::NoShape);
}
/// The shape of a body without solid colliders (one for all: it holds nothing).
btCollisionShape& emptyShape();

/// Broadphase groups: the pair cache only holds pairs in which one side may move and the
/// other may be touched by it (statics and kinematics are never paired with each other).
namespace group {
inline constexpr int Dynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int Static = btBroadphaseProxy::StaticFilter;
inline constexpr int Kinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int BodyTrigger = btBroadphaseProxy::SensorTrigger;  ///< trigger riding on a body
inline constexpr int LoneTrigger = 1 << 6;                            ///< trigger without a body
inline constexpr int All = btBroadphaseProxy::AllFilter;
inline constexpr int StaticMask = Dynamic | BodyTrigger;
inline constexpr int KinematicMask = Dynamic | BodyTrigger | LoneTrigger;
inline constexpr int LoneTriggerMask = Dynamic | Kinematic | BodyTrigger;
}  // namespace group

/// The solid colliders of a body, in child order (and the triggers riding on it). Most bodies
/// have one or none, which stays in place without a heap block of its own; the list holds its
/// order through every change.
class ColliderList {
 public:
  ColliderList() = default;
  ColliderList(const ColliderList&) = delete;
  ColliderList& operator=(const ColliderList&) = delete;
  ~ColliderList() {
    if (onHeap()) delete[] heap_;
  }

  Collider* const* begin() const { return data(); }
  Collider* const* end() const { return data() + size_; }
  Collider** begin() { return data(); }
  Collider** end() { return data() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Collider* operator[](size_t i) const { return data()[i]; }
  void clear() { size_ = 0; }
  void push_back(Collider* c) {
    if (size_ == cap_) {
      uint32_t cap = 2 * cap_;
      auto* grown = new Collider*[cap];
      std::copy(begin(), end(), grown);
      if (onHeap()) delete[] heap_;
      heap_ = grown;
      cap_ = cap;
    }
    data()[size_++] = c;
  }
  /// Drops the tail from `first` on (the end of an erase-remove).
  void erase(Collider** first, Collider** last) {
    (void)last;
    size_ = uint32_t(first - data());
  }

 private:
  bool onHeap() const { return cap_ > 1; }
  Collider** data() { return onHeap() ? heap_ : &one_; }
  Collider* const* data() const { return onHeap() ? heap_ : &one_; }
  uint32_t size_ = 0;
  uint32_t cap_ = 1;
  union {
    Collider* one_ = nullptr;
    Collider** heap_;
  };
};

struct ColliderSlot {
  Physics* physics = nullptr;  ///< set while registered
  /// Geometry a mesh or terrain shape points into (only those colliders have it).
  struct MeshData {
    std::vector<float> verts;
    std::vector<int> indices;
    std::vector<float> heights;
    std::unique_ptr<btStridingMeshInterface> mesh;
  };
  MeshData& meshData() {
    if (!data) data = std::make_unique<MeshData>();
    return *data;
  }
  // Declared before the shape that points into it, so it outlives it.
  std::unique_ptr<MeshData> data;
  /// A collision object of the collider's own (static solids and triggers), with what it
  /// stands for; a solid part of a body has none and carries no proxy.
  struct Loose : btCollisionObject {
    Proxy proxy;
  };
  std::shared_ptr<btCollisionShape> shape;
  std::unique_ptr<Loose> object;  ///< standalone: static solid or any trigger
  Rigidbody* body = nullptr;      ///< compound owner when a solid part of a body
  Rigidbody* attached = nullptr;  ///< body it moves with (also for triggers)
  bool inWorld = false;
  bool queued = false;  ///< waiting in Physics' placement list
  bool shapeDirty = true;
  Vec3 shapeScale{1};
  uint64_t poseKey = 0;
  int ignoreCount = 0;          ///< ignoreCollision entries naming this collider
  Physics* ignoring = nullptr;  ///< holds those entries (set while ignoreCount > 0)
};

struct BodySlot {
  Physics* physics = nullptr;
  Transform* transform = nullptr;  ///< the owner's, cached for the per-step loops
  std::unique_ptr<btRigidBody, PooledBody> body;
  std::unique_ptr<btCompoundShape> compound;
  ColliderList colliders;  ///< compound children, in child order
  ColliderList triggers;   ///< standalone triggers riding on this body
  Proxy proxy;             ///< proxy.body is the owner
  uint64_t poseKey = 0;
  Vec3 preStepVelocity{0};  ///< before the last step, for contact reports
  Vec3 pendingVelocity{0};
  Vec3 pendingAngular{0};  ///< radians per second
  int depth = 0;
  uint32_t ownVersion = 0;  ///< the owner Transform's own version when its pose was last taken
  bool inWorld = false;
  bool dirty = true;
  bool direct = false;  ///< the lone collider's shape is the body's shape (no compound)
  bool kinematic = false;
  Rigidbody* owner() const { return proxy.body; }
};

}  // namespace detail

inline detail::BodySlot& Rigidbody::slot() const {
  return *std::launder(reinterpret_cast<detail::BodySlot*>(const_cast<unsigned char*>(slot_)));
}

inline detail::ColliderSlot& Collider::slot() const {
  return *std::launder(reinterpret_cast<detail::ColliderSlot*>(const_cast<unsigned char*>(slot_)));
}

}  // namespace eng

#include "engine/physics/physics_impl.h"

namespace eng {
namespace detail {

/// The nearest solid a wheel's ray meets between `from` and `to` on the layers of `layerMask`,
/// passing over the vehicle's own `chassis` and triggers, with the exact tests of the scene
/// rays; nullptr when it meets none. `fraction` is how far along the ray, `normal` the unit
/// surface normal there.
const btCollisionObject* castWheelRay(PhysicsImpl& impl, const btVector3& from, const btVector3& to, uint32_t layerMask,
                                      const btCollisionObject* chassis, float& fraction, btVector3& normal);

/// Sum of the versions of `t` and its ancestors (up to, not including, `stop`): changes
/// whenever the world pose relative to `stop` may have changed.
uint64_t chainKey(const class eng::Transform& t, const class eng::Transform* stop = nullptr);

}  // namespace detail
}  // namespace eng
