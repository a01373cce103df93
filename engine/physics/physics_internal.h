// Bullet-side state shared by the physics sources: the dynamics world, the per-collider and
// per-body slots, and conversions between our math types and Bullet's. Only engine/physics
// and engine/nav include it.
#pragma once

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Collider;
class Rigidbody;
class Physics;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

namespace detail {

/// What a Bullet collision object stands for: a body (compound of solids) or one collider.
struct Proxy {
  Rigidbody* body = nullptr;      ///< set for a body's collision object
  Collider* collider = nullptr;   ///< set for a standalone collider (static or trigger)
  Rigidbody* attached = nullptr;  ///< body a standalone trigger moves with
  bool trigger = false;
  bool dynamic = false;  ///< a non-kinematic body
  // Refreshed before every step, so that the per-pair tests read no other memory.
  int layer = -1;              ///< the one layer of all its colliders, or -1 when they differ
  bool ignores = false;        ///< some collider of it is named by ignoreCollision
  bool single = true;          ///< every collider sits on the same object as the body
  uint32_t quiet[2] = {0, 0};  ///< component count + 1 when known to take no contact (0) / trigger (1) callbacks
};

struct ColliderSlot {
  Physics* physics = nullptr;  ///< set while registered
  // Declared before the shape that points into them, so they outlive it.
  std::vector<float> meshVerts;
  std::vector<int> meshIndices;
  std::vector<float> heights;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  ///< standalone: static solid or any trigger
  Proxy proxy;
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
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<Collider*> colliders;  ///< compound children, in child order
  std::vector<Collider*> triggers;   ///< standalone triggers riding on this body
  Proxy proxy;
  bool inWorld = false;
  bool dirty = true;
  bool direct = false;  ///< the lone collider's shape is the body's shape (no compound)
  int depth = 0;
  uint64_t poseKey = 0;
  Vec3 preStepVelocity{0};  ///< before the last step, for contact reports
  Vec3 pendingVelocity{0};
  Vec3 pendingAngular{0};  ///< radians per second
};

/// A dispatcher that adds our layer matrix and ignored pairs to Bullet's pair test.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, Physics* p) : btCollisionDispatcher(c), physics(p) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  Physics* physics;
};

/// Keeps static-static pairs out of the broadphase pair cache.
struct OverlapFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsImpl {
  explicit PhysicsImpl(Physics* p);
  ~PhysicsImpl();
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  OverlapFilter filter;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  Physics* physics;

  /// Layer matrix and ignored pairs allow some collider of a to touch some collider of b.
  bool pairWanted(const Proxy& a, const Proxy& b) const;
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

 private:
  static const std::vector<Collider*>* collidersOf(const Proxy& p, Collider*& single);
};

/// Sum of the versions of `t` and its ancestors (up to, not including, `stop`): changes
/// whenever the world pose relative to `stop` may have changed.
uint64_t chainKey(const class eng::Transform& t, const class eng::Transform* stop = nullptr);

}  // namespace detail
}  // namespace eng
