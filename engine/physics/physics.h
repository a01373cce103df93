// The physics service of one World: a Bullet dynamics world stepped at every fixed step,
// layers and their collision matrix, scene queries (rays, sweeps, overlaps) and the contact
// and trigger callbacks delivered after each step. Colliders and Rigidbodies create it on
// demand (Physics::of(world)); game code calls its queries and layer switches.
//
// Cost: a body's and a collider's records sit inside the component (physics_internal.h), the
// Bullet bodies come from one pool (body_pool.h) and Bullet's small allocations (broadphase
// proxies, tree nodes) from detail::BulletMemory. Aim code that must look past its own parts
// uses raycastPast (the nearest of raycastAll's hits outside a branch) rather than gathering
// every hit. The scene rays, and the vehicles' wheel rays, walk the broadphase trees
// themselves with exact box and sphere tests (physics_queries.cpp); other shapes go through
// Bullet's per-object ray test. A body whose colliders are all triggers (a bullet) keeps an
// empty shape that makes no pairs and whose bounds the step leaves alone; its triggers ride on
// it as collision objects of their own, placed by syncPoses. A fast body (a jet or missile,
// more than 0.5 m a step) gets a broadphase box reaching two steps ahead of it
// (StepWorld::updateLeadingAabb, step_world.h), so its leaf moves through the tree only when
// it flies out. Everything else keeps Bullet's own boxes and tree moves (a box reaching ahead
// for what its Transform moves makes its pairs earlier and in another order, and the replays
// drift), but the search for a moved leaf's new pairs is StepWorld::meetLeaf, one leaf down
// each tree in the broadphase's own order: the same pairs in the same order, for less.
// Ignoring a shot's pairs with its shooter is one ignoreCollisions call, and
// ignored pairs leave with their colliders.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collision.h"

namespace eng {

class Collider;
class Rigidbody;
class VehicleController;
class Joint;
namespace detail {
struct PhysicsImpl;
}

/// Rigid-body simulation, layers, queries and contact reports for one World.
class Physics final : public WorldModule {
 public:
  static constexpr uint32_t AllLayers = 0xffffffffu;
  static constexpr int IgnoreRaycastLayer = 2;
  /// Every layer but "ignore raycast" (2): what rays test by default.
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  explicit Physics(World& world);
  ~Physics() override;

  /// The World's physics service, created on first use.
  static Physics& of(World& world) { return world.module<Physics>(); }

  /// World gravity, metres per second squared; (0, -9.8, 0) until set.
  void setGravity(Vec3 g);
  Vec3 gravity() const { return gravity_; }

  /// Stops (ignore = true) or restores contacts between every collider of layer a and every
  /// collider of layer b (0-31, a may equal b). Takes effect at once, for touching pairs too.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool getIgnoreLayerCollision(int a, int b) const;
  /// Stops or restores contacts between two particular colliders. The pair is held until it
  /// is restored or either collider is destroyed (switching one off keeps it).
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  /// ignoreCollision for every collider of `a` with every collider of `b` (a shot and its
  /// shooter), with the pair caches brought up to date once rather than once per pair.
  void ignoreCollisions(std::span<Collider* const> a, std::span<Collider* const> b, bool ignore = true);
  bool getIgnoreCollision(const Collider& a, const Collider& b) const;
  /// Pairs named by ignoreCollision that are held now.
  size_t ignoredPairCount() const { return ignored_.size(); }

  // ---- queries: layer masks test the collider's object layer; triggers only when asked;
  // a ray or sweep that starts inside a collider does not report it; the nearest hit wins.

  /// Ray from `origin` along `direction` (need not be unit) up to `maxDistance` metres.
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
               uint32_t layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Ignore);
  /// Every hit along the ray, nearest first (one per collider).
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                     uint32_t layerMask = DefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
  /// The nearest of raycastAll's hits whose collider is not on `own` or anything under it
  /// (a shooter's aim looking past its own parts), without gathering the farther ones.
  bool raycastPast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, const Transform& own,
                   uint32_t layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  /// Ray from `start` to `end`.
  bool linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask = DefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::Ignore);
  bool linecast(Vec3 start, Vec3 end, uint32_t layerMask = DefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::Ignore);
  /// Sweeps a sphere of `radius` from `origin` along `direction`; distance is how far the
  /// sphere's centre travelled. Colliders the sphere overlaps at the start are not reported.
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                  uint32_t layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  /// Sweeps a capsule whose end-sphere centres are `point1` and `point2`.
  bool capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                   float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                   QueryTriggers triggers = QueryTriggers::Ignore);
  /// Colliders touching or inside the sphere, in the order the broadphase finds them.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = AllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);

  /// Every collider in the simulation (active and enabled), in the order they came in.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  /// Bodies in the simulation.
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }
  /// Physics steps run so far.
  uint64_t stepCount() const { return stepCount_; }

  /// One physics step of `dt` seconds (the World calls this after every fixedUpdate).
  void onFixedStep(float dt) override;
  int order() const override { return -100; }

  /// The World this service belongs to.
  /// The World this service belongs to.
  World& world() { return world_; }

 private:
  // Plumbing of the physics components: they register themselves and report changes.
  friend class Collider;
  friend class Rigidbody;
  friend class VehicleController;
  friend class Joint;
  friend struct detail::PhysicsImpl;

  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& b);
  /// `dying`: called from the body's destructor, when the hierarchy may be half freed.
  void removeBody(Rigidbody& b, bool dying = false);
  void addVehicle(VehicleController& v);
  void removeVehicle(VehicleController& v);
  void addJoint(Joint& j);
  void removeJoint(Joint& j);
  /// A body's kind changed: it is rebuilt before the next step or query.
  void markDirty() { dirty_ = true; }
  /// A collider's shape, trigger flag or material changed: it is placed again before the
  /// next step or query.
  void queue(Collider& c);
  bool isDirty() const { return dirty_; }
  /// Applies pending changes (ownership, shapes, moved transforms) before a query or step.
  void sync();
  detail::PhysicsImpl& impl() { return *impl_; }

  struct PairKey {
    ObjectId a, b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };
  struct PairState {
    uint64_t seen = 0;
    bool trigger = false;
    int event = -1;
  };

  void queueSubtree(Transform& t);
  /// Adds or drops one ignored pair and the links behind it; false when nothing changed.
  bool setIgnored(Collider& a, Collider& b, bool ignore);
  void unlinkPartner(Collider& c, Collider& other);
  /// A collider is going away: every ignored pair naming it goes with it.
  void forgetPairs(Collider& c);
  void filterChanged();
  void syncPoses();
  void writeBack();
  void reportContacts();

  World& world_;
  std::unique_ptr<detail::PhysicsImpl> impl_;
  Vec3 gravity_{0, -9.8f, 0};
  uint32_t collides_[32];
  std::unordered_set<PairKey, PairHash> ignored_;
  /// For each collider named by an ignored pair, the colliders on the other side of its pairs
  /// (a collider drops its entries as it is destroyed, so none of them dangles).
  std::unordered_map<Collider*, std::vector<Collider*>> partners_;
  std::unordered_map<PairKey, PairState, PairHash> pairs_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> toPlace_;
  std::vector<Rigidbody*> bodies_;
  std::vector<VehicleController*> vehicles_;
  std::vector<Joint*> joints_;
  bool dirty_ = true;
  bool bodiesSorted_ = false;
  bool everythingCollides_ = true;  ///< no layer or pair is ignored: pair tests read nothing
  uint64_t stepCount_ = 0;
};

}  // namespace eng
