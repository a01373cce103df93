// Bullet-side state shared by the physics sources: the dynamics world, the per-collider and
// per-body slots, and conversions between our math types and Bullet's. Only engine/physics
// and engine/nav include it.
#pragma once

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <new>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/small_pool.h"
#include "engine/physics/bullet_memory.h"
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
/// constraint factors sit on another cache line of the body). Call it after the body's constraint factors are set: Rigidbody keeps a factor at 0
/// exactly on a frozen axis and all of them at 1 otherwise.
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

/// Bullet shapes shared by every collider with the same primitive geometry (boxes, spheres
/// and capsules of one size); other shapes stay with their collider.
class ShapeCache {
 public:
  std::shared_ptr<btCollisionShape> share(std::unique_ptr<btCollisionShape> shape);

 private:
  struct Key {
    int type;
    float a, b, c, margin;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, std::weak_ptr<btCollisionShape>, KeyHash> shapes_;
  size_t pruneAt_ = 64;
};

/// Storage for the Bullet bodies in blocks, so that the bodies the solver walks every step
/// sit next to each other in memory.
class BodyPool {
 public:
  BodyPool() = default;
  BodyPool(const BodyPool&) = delete;
  BodyPool& operator=(const BodyPool&) = delete;
  ~BodyPool();
  btRigidBody* make(const btRigidBody::btRigidBodyConstructionInfo& info);
  void free(btRigidBody* b);

 private:
  static constexpr size_t kPerBlock = 64;
  struct alignas(16) Cell {
    unsigned char bytes[sizeof(btRigidBody)];
  };
  std::vector<std::unique_ptr<Cell[]>> blocks_;
  Cell* free_ = nullptr;  ///< free cells hold the next free one: freeing allocates nothing
  static Cell*& next(Cell* c) { return *reinterpret_cast<Cell**>(c->bytes); }
};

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

/// The one pool of Bullet bodies, shared by every physics world of the run (the engine's
/// objects are made on the game's one thread).
BodyPool& bodyPool();

struct PooledBody {
  void operator()(btRigidBody* b) const { bodyPool().free(b); }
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
  int ignoreCount = 0;  ///< ignoreCollision entries naming this collider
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

namespace detail {

/// Bullet's dynamics world with two per-step passes done more cheaply and with the very same
/// results: the damping factors are raised to the step's power once per distinct damping value
/// instead of twice per body, and the motion prediction for swept (continuous) contacts is
/// skipped while no body asks for them (the base class predicts every body's motion for it
/// and throws the prediction away). Our own drag is applied in the same pass over the bodies,
/// just before Bullet's damping, which is where it came in before (nothing between the start
/// of the step and this pass reads or writes a dynamic body's velocity).
/// The bounds pass skips what has no bounds to move (shapeless bodies, riders' triggers), and
/// gives a fast body a broadphase box that reaches ahead of it, moved through the tree only
/// when the body leaves it: the same pairs are found (and a few more just ahead), though they
/// may come in another order.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  void updateAabbs() override;

 private:
  /// A moving body's bounds for this step, as Bullet's own (its box now and at its predicted
  /// pose, widened by the contact threshold); while they stay inside the box its broadphase
  /// leaf was last given, the leaf stays where it is.
  void updateLeadingAabb(btRigidBody& body);
  btScalar step_ = 0;  ///< length of the step being taken
  /// (1 - damping)^dt for the last damping value and step seen.
  struct Factor {
    btScalar damping = -1, dt = -1, factor = 1;
    btScalar of(btScalar d, btScalar step) {
      if (d != damping || step != dt) damping = d, dt = step, factor = btPow(btScalar(1) - d, step);
      return factor;
    }
  };
  Factor linear_, angular_;
};

/// A dispatcher that adds our layer matrix and ignored pairs to Bullet's pair test.
struct PhysicsImpl;
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, PhysicsImpl* p) : btCollisionDispatcher(c), impl(p) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  PhysicsImpl* impl;
};

/// Admits a pair to the broadphase pair cache when the groups of both sides allow it.
struct OverlapFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsImpl {
  explicit PhysicsImpl(Physics* p);
  ~PhysicsImpl();
  /// First in: Bullet's allocations go to the pool before the world below makes any.
  struct PooledMemory {
    PooledMemory() { BulletMemory::install(); }
  } pooledMemory;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world;
  OverlapFilter filter;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  Physics* physics;
  ShapeCache shapes;
  std::vector<std::pair<const btDbvtNode*, float>> rayStack;  ///< scratch of the closest-hit ray walk
  // Rebuilt by every sync: what the per-step loops walk, without visiting the components.
  std::vector<BodySlot*> live;    ///< bodies in the world, parents before children
  std::vector<Collider*> loose;   ///< colliders with a collision object of their own in the world
  std::vector<Collider*> waking;  ///< static solids awake for one step (new or moved)
  // Whether some object behind the colliders and bodies takes contact callbacks; its objects
  // are watched, and skip marks only grow, so the answer holds until one gains or loses a
  // component or the simulated objects change.
  bool censusValid = false;
  uint64_t censusChanges = 0;  ///< GameObject::watchedComponentChanges() at the last census
  bool listening = true;

  /// Some component behind the simulated objects may take a contact or trigger callback.
  bool anyListener();

  /// Layer matrix and ignored pairs allow some collider of a to touch some collider of b.
  bool pairWanted(const Proxy& a, const Proxy& b) const;
  /// The same from the objects' flags, reading the proxies only when the flags cannot tell.
  bool pairWanted(const btCollisionObject* a, const btCollisionObject* b) const;
  bool colliderPairWanted(const Collider& a, const Collider& b) const;
  /// The collider behind a collision object's part (child index of a body's compound).
  Collider* colliderAt(const btCollisionObject* o, int childIndex);
  /// Frees the contacts of pairs the matrix no longer allows.
  void dropUnwantedPairs();
  /// Takes a collider out of the Bullet world and out of its body.
  void detach(Collider& c);
  /// Nearest simulated body on the collider's object or above it.
  Rigidbody* ownerOf(Collider& c);
  /// Puts a collider where it belongs now: a body's compound, or a collision object.
  void place(Collider& c);
  /// Rebuilds a body's compound shape and mass and puts it back into the world.
  void rebuild(Rigidbody& b);
  /// Re-reads the layers and ignore marks behind a collision object.
  static void refresh(Proxy& p);
  /// Rewrites the flags of a collision object from its proxy.
  static void refresh(btCollisionObject& o);

 private:
  static const ColliderList* collidersOf(const Proxy& p, Collider*& single);
};

/// The nearest solid a wheel's ray meets between `from` and `to` on the layers of `layerMask`,
/// passing over the vehicle's own `chassis` and triggers, with the exact tests of the scene
/// rays; nullptr when it meets none. `fraction` is how far along the ray, `normal` the unit
/// surface normal there.
const btCollisionObject* castWheelRay(PhysicsImpl& impl, const btVector3& from, const btVector3& to,
                                      uint32_t layerMask, const btCollisionObject* chassis, float& fraction,
                                      btVector3& normal);

/// Sum of the versions of `t` and its ancestors (up to, not including, `stop`): changes
/// whenever the world pose relative to `stop` may have changed.
uint64_t chainKey(const class eng::Transform& t, const class eng::Transform* stop = nullptr);

}  // namespace detail
}  // namespace eng
