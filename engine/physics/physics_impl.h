// What a Physics service holds on the Bullet side: the dynamics world and its parts, and the
// placement of colliders and bodies in it.
#pragma once

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/bullet_memory.h"
#include "engine/physics/dispatcher.h"
#include "engine/physics/overlap_filter.h"
#include "engine/physics/shape_cache.h"
#include "engine/physics/step_world.h"

namespace eng {

class Collider;
class Physics;
class Rigidbody;

namespace detail {

struct BodySlot;
struct Proxy;
class ColliderList;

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

}  // namespace detail
}  // namespace eng
