#include "engine/physics/physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"

namespace eng {
namespace detail {

uint64_t chainKey(const Transform& t, const Transform* stop) {
  uint64_t k = 0;
  for (const Transform* n = &t; n && n != stop; n = n->parent()) k += n->version() + 1;
  return k;
}

namespace {
Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }
int layerOf(int flags) { return ((flags >> flag::LayerShift) & 63) - 1; }
}  // namespace

btCollisionShape& emptyShape() {
  static btEmptyShape empty;
  return empty;
}

int flagsOf(const Proxy& p, bool noShape) {
  int f = flag::Ours;
  if (p.body || p.attached) f |= flag::HasBody;
  if (p.trigger) f |= flag::Trigger;
  if (p.dynamic) f |= flag::Dynamic;
  if (p.ignores) f |= flag::Ignores;
  if (noShape) f |= flag::NoShape;
  if (p.layer >= 0) f |= (p.layer + 1) << flag::LayerShift;
  return f;
}

void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
  step_ = timeStep;
  // As the base class: damping (btRigidBody::applyDamping without its "additional damping",
  // which our bodies never switch on), then the unconstrained pose, for every body that
  // moves by itself, asleep or not.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    if (body->isActive()) applyDrag(*body, timeStep);
    body->setLinearVelocity(body->getLinearVelocity() * linear_.of(body->getLinearDamping(), timeStep));
    body->setAngularVelocity(body->getAngularVelocity() * angular_.of(body->getAngularDamping(), timeStep));
    // The unconstrained pose bounds the body's sweep through the broadphase; a shapeless body
    // has no bounds there (see updateAabbs) and takes its pose from integrateTransforms.
    if (shapeless(*body)) continue;
    btTransform& next = body->getInterpolationWorldTransform();
    if (body->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE && body->getCcdSquareMotionThreshold() == 0) {
      // A ball's bounds do not turn with it, and nothing else reads this pose (a swept body
      // predicts its own): only where it will be is worked out, as Bullet would.
      next.setBasis(body->getWorldTransform().getBasis());
      next.setOrigin(body->getWorldTransform().getOrigin() + body->getLinearVelocity() * timeStep);
      continue;
    }
    body->predictIntegratedTransform(timeStep, next);
  }
}

void applyStoredDrag(btRigidBody& b, float dt) {
  float drag = std::bit_cast<float>(b.getUserIndex2() & ~kFrozenBit);
  float angularDrag = std::bit_cast<float>(b.getUserIndex3());
  bool frozen = (b.getUserIndex2() & kFrozenBit) != 0;
  btVector3 v = b.getLinearVelocity();
  btVector3 w = b.getAngularVelocity();
  if (drag > 0) v *= std::max(0.f, 1.f - drag * dt);
  if (angularDrag > 0) w *= std::max(0.f, 1.f - angularDrag * dt);
  if (frozen) {
    v *= b.getLinearFactor();
    w *= b.getAngularFactor();
  }
  b.setLinearVelocity(v);
  b.setAngularVelocity(w);
}

void StepWorld::updateAabbs() {
  // As the base class, less the shapeless bodies (they make no pairs, see OverlapFilter, so
  // their bounds would be moved through the tree every step for nothing) and the triggers
  // riding on bodies (Physics::syncPoses has just set their bounds for this step).
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!(m_forceUpdateAllAabbs || o->isActive())) continue;
    if (shapeless(*o)) continue;
    const int flags = o->getUserIndex();
    if (flags >= 0 && (flags & flag::HasBody) && o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT)
      continue;
    if (btRigidBody* b = btRigidBody::upcast(o); b && !b->isStaticOrKinematicObject() && o->getBroadphaseHandle())
      updateLeadingAabb(*b);
    else
      updateSingleAabb(o);
  }
}

namespace {
// The broadphase keeps its moving proxies on the list of the stage they were last moved in,
// and settles those left untouched for a whole round into its tree of still objects; a proxy
// put back on the current stage's list stays among the moving.
void restage(btDbvtBroadphase& bp, btDbvtProxy& p) {
  btDbvtProxy*& from = bp.m_stageRoots[p.stage];
  if (p.links[0])
    p.links[0]->links[1] = p.links[1];
  else
    from = p.links[1];
  if (p.links[1]) p.links[1]->links[0] = p.links[0];
  btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
  p.links[0] = nullptr;
  p.links[1] = to;
  if (to) to->links[0] = &p;
  to = &p;
  p.stage = bp.m_stageCurrent;
}

// Steps of motion a moving body's broadphase box reaches ahead of it: its leaf is moved in
// the tree (and met against the others) about once per this many steps plus one, not every
// step, at the price of pairs for what lies just ahead.
constexpr btScalar kLeadSteps = 2;
// A body that moves less than this in a step (metres) keeps Bullet's own box: only the fast
// ones (jets, missiles, shells) gain from a box that reaches ahead.
constexpr btScalar kFastMove = 0.5f;
// Room on every side, as a share of the reach ahead, for a body that turns or drifts.
constexpr btScalar kSideSlack = 0.15f;
}  // namespace

void StepWorld::updateLeadingAabb(btRigidBody& body) {
  btVector3 lo, hi;
  const btCollisionShape* shape = body.getCollisionShape();
  shape->getAabb(body.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  if (getDispatchInfo().m_useContinuous) {
    btVector3 lo2, hi2;
    shape->getAabb(body.getInterpolationWorldTransform(), lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
  }
  lo -= threshold;
  hi += threshold;
  auto* proxy = static_cast<btDbvtProxy*>(body.getBroadphaseHandle());
  auto& bp = *static_cast<btDbvtBroadphase*>(m_broadphasePairCache);
  // Runaway bounds, and proxies settled among the still objects, take Bullet's own path.
  if (!((hi - lo).length2() < btScalar(1e12)) || proxy->stage == btDbvtBroadphase::STAGECOUNT) {
    updateSingleAabb(&body);
    return;
  }
  if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
    const btVector3 move = body.getLinearVelocity() * step_;
    if (move.length2() < kFastMove * kFastMove) {
      bp.setAabb(proxy, lo, hi, m_dispatcher1);  // what updateSingleAabb would do with them
      return;
    }
    const btVector3 lead = move * kLeadSteps;
    btVector3 back = lead, ahead = lead;
    back.setMin(btVector3(0, 0, 0));
    ahead.setMax(btVector3(0, 0, 0));
    const btScalar side = kSideSlack * lead.length();
    const btVector3 slack(side, side, side);
    bp.setAabbForceUpdate(proxy, lo + back - slack, hi + ahead + slack, m_dispatcher1);
  } else {
    restage(bp, *proxy);
  }
  // The proxy's own box is the exact one (the leaf holds the reach ahead).
  proxy->m_aabbMin = lo;
  proxy->m_aabbMax = hi;
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  bool swept = false;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.f);
    swept |= body->getCcdSquareMotionThreshold() != 0;
  }
  if (swept && getDispatchInfo().m_useContinuous)
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
  else
    releasePredictiveContacts();
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  int fa = a->getUserIndex(), fb = b->getUserIndex();
  if (fa > 0 && fb > 0) {
    if (!((fa | fb) & flag::HasBody)) return false;
    // Kinematic and static solids never push each other; only triggers care about them.
    if (!((fa | fb) & (flag::Trigger | flag::Dynamic))) return false;
    if (!impl->pairWanted(a, b)) return false;
  }
  return btCollisionDispatcher::needsCollision(a, b);
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  return (a->m_collisionFilterGroup & b->m_collisionFilterMask) &&
         (b->m_collisionFilterGroup & a->m_collisionFilterMask) &&
         !shapeless(*static_cast<const btCollisionObject*>(a->m_clientObject)) &&
         !shapeless(*static_cast<const btCollisionObject*>(b->m_clientObject));
}

size_t ShapeCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<int>()(k.type);
  for (float f : {k.a, k.b, k.c, k.margin}) h = h * 0x9E3779B97F4A7C15ull ^ std::hash<float>()(f);
  return h;
}

std::shared_ptr<btCollisionShape> ShapeCache::share(std::unique_ptr<btCollisionShape> shape) {
  if (!shape) return nullptr;
  Key k{shape->getShapeType(), 0, 0, 0, shape->getMargin()};
  const btVector3& scaling = shape->getLocalScaling();
  bool plain = scaling.x() == 1 && scaling.y() == 1 && scaling.z() == 1;
  if (plain && k.type == BOX_SHAPE_PROXYTYPE) {
    btVector3 h = static_cast<btBoxShape*>(shape.get())->getHalfExtentsWithoutMargin();
    k.a = h.x(), k.b = h.y(), k.c = h.z();
  } else if (plain && k.type == SPHERE_SHAPE_PROXYTYPE) {
    k.a = static_cast<btSphereShape*>(shape.get())->getRadius();
  } else if (plain && k.type == CAPSULE_SHAPE_PROXYTYPE) {
    auto* c = static_cast<btCapsuleShape*>(shape.get());
    k.a = c->getRadius(), k.b = c->getHalfHeight(), k.c = float(c->getUpAxis());
  } else {
    return std::shared_ptr<btCollisionShape>(std::move(shape));
  }
  auto& entry = shapes_[k];
  if (auto live = entry.lock()) return live;
  std::shared_ptr<btCollisionShape> made(std::move(shape));
  entry = made;
  if (shapes_.size() > pruneAt_) {
    std::erase_if(shapes_, [](const auto& e) { return e.second.expired(); });
    pruneAt_ = 2 * shapes_.size() + 64;
  }
  return made;
}

BodyPool::~BodyPool() = default;

BodyPool& bodyPool() {
  // Never destroyed: bodies freed while the process exits still go back to it.
  static BodyPool* pool = new BodyPool;
  return *pool;
}

btRigidBody* BodyPool::make(const btRigidBody::btRigidBodyConstructionInfo& info) {
  if (!free_) {
    auto block = std::make_unique<Cell[]>(kPerBlock);
    for (size_t i = kPerBlock; i-- > 0;) {
      next(&block[i]) = free_;
      free_ = &block[i];
    }
    blocks_.push_back(std::move(block));
  }
  Cell* cell = free_;
  free_ = next(cell);
  return new (cell->bytes) btRigidBody(info);
}

void BodyPool::free(btRigidBody* b) {
  b->~btRigidBody();
  auto* cell = reinterpret_cast<Cell*>(b);
  next(cell) = free_;
  free_ = cell;
}

PhysicsImpl::PhysicsImpl(Physics* p)
    : dispatcher(&config, this), world(&dispatcher, &broadphase, &solver, &config), physics(p) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setForceUpdateAllAabbs(false);
  // Sphere against box is the commonest pair in our scenes (balls, heads and wheels on
  // crates and slabs); the direct test is several times cheaper than the general one.
  sphereBox.m_swapped = false;
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
}

PhysicsImpl::~PhysicsImpl() = default;

const ColliderList* PhysicsImpl::collidersOf(const Proxy& p, Collider*& single) {
  if (p.collider) {
    single = p.collider;
    return nullptr;
  }
  return p.body ? &p.body->slot().colliders : nullptr;
}

bool PhysicsImpl::colliderPairWanted(const Collider& a, const Collider& b) const {
  int la = a.gameObject().layer & 31, lb = b.gameObject().layer & 31;
  if (!(physics->collides_[la] & (1u << lb))) return false;
  if (physics->ignored_.empty()) return true;
  auto& sa = const_cast<Collider&>(a).slot();
  auto& sb = const_cast<Collider&>(b).slot();
  if (!sa.ignoreCount || !sb.ignoreCount) return true;
  ObjectId x = a.id(), y = b.id();
  if (x > y) std::swap(x, y);
  return !physics->ignored_.count({x, y});
}

void PhysicsImpl::refresh(Proxy& p) {
  Collider* single = nullptr;
  auto* list = collidersOf(p, single);
  int layer = -2;
  bool ignores = false;
  bool same = true;
  const GameObject* owner = p.body ? &p.body->gameObject() : (p.collider ? &p.collider->gameObject() : nullptr);
  auto visit = [&](Collider* c) {
    int l = c->gameObject().layer & 31;
    layer = (layer == -2 || layer == l) ? l : -1;
    ignores |= c->slot().ignoreCount > 0;
    same &= &c->gameObject() == owner;
  };
  if (single)
    visit(single);
  else if (list)
    for (Collider* c : *list) visit(c);
  if (p.attached && p.collider) same &= &p.attached->gameObject() == owner;
  p.layer = layer < 0 ? -1 : layer;
  p.ignores = ignores;
  p.single = same;
}

void PhysicsImpl::refresh(btCollisionObject& o) {
  Proxy* p = proxyOf(&o);
  if (!p) return;
  refresh(*p);
  o.setUserIndex(flagsOf(*p, p->body && p->body->slot().colliders.empty()));
}

bool PhysicsImpl::pairWanted(const btCollisionObject* a, const btCollisionObject* b) const {
  if (physics->everythingCollides_) return true;
  int fa = a->getUserIndex(), fb = b->getUserIndex();
  int la = layerOf(fa), lb = layerOf(fb);
  if (la >= 0 && lb >= 0 && !(fa & fb & flag::Ignores)) return (physics->collides_[la] & (1u << lb)) != 0;
  return pairWanted(*proxyOf(a), *proxyOf(b));
}

bool PhysicsImpl::pairWanted(const Proxy& a, const Proxy& b) const {
  if (physics->everythingCollides_) return true;
  if (a.layer >= 0 && b.layer >= 0 && !(a.ignores && b.ignores))
    return (physics->collides_[a.layer] & (1u << b.layer)) != 0;
  Collider* sa = nullptr;
  Collider* sb = nullptr;
  auto* la = collidersOf(a, sa);
  auto* lb = collidersOf(b, sb);
  auto each = [](const ColliderList* list, Collider* single, auto&& f) {
    if (single) return f(single);
    if (list)
      for (Collider* c : *list)
        if (f(c)) return true;
    return false;
  };
  return each(la, sa,
              [&](Collider* ca) { return each(lb, sb, [&](Collider* cb) { return colliderPairWanted(*ca, *cb); }); });
}

Collider* PhysicsImpl::colliderAt(const btCollisionObject* o, int childIndex) {
  Proxy* p = proxyOf(o);
  if (!p) return nullptr;
  if (p->collider) return p->collider;
  if (!p->body) return nullptr;
  auto& list = p->body->slot().colliders;
  if (list.size() == 1) return list[0];
  if (childIndex >= 0 && size_t(childIndex) < list.size()) return list[size_t(childIndex)];
  return nullptr;
}

void PhysicsImpl::dropUnwantedPairs() {
  for (Rigidbody* b : physics->bodies_)
    if (b->slot().body) refresh(*b->slot().body);
  for (Collider* c : physics->colliders_)
    if (c->slot().object) refresh(*c->slot().object);
  struct Cleaner : btOverlapCallback {
    PhysicsImpl* impl;
    btOverlappingPairCache* cache;
    bool processOverlap(btBroadphasePair& pair) override {
      auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      Proxy* pa = proxyOf(a);
      Proxy* pb = proxyOf(b);
      if (pa && pb && !impl->pairWanted(*pa, *pb)) cache->cleanOverlappingPair(pair, &impl->dispatcher);
      return false;
    }
  } cleaner;
  cleaner.impl = this;
  cleaner.cache = world.getPairCache();
  world.getPairCache()->processAllOverlappingPairs(&cleaner, &dispatcher);
}

}  // namespace detail

using detail::Proxy;

Physics::Physics(World& world) : world_(world), impl_(std::make_unique<detail::PhysicsImpl>(this)) {
  for (auto& m : collides_) m = AllLayers;
  impl_->world.setGravity(toBt(gravity_));
}

Physics::~Physics() {
  // Components outlive the module only inside World's destructor; cut their links.
  for (Collider* c : colliders_) {
    auto& s = c->slot();
    if (s.object && s.inWorld) impl_->world.removeCollisionObject(s.object.get());
    s.object.reset();
    s.inWorld = false;
    s.body = s.attached = nullptr;
    s.physics = nullptr;
  }
  for (VehicleController* v : vehicles_) v->physicsGone();
  for (Rigidbody* b : bodies_) {
    auto& s = b->slot();
    if (s.inWorld) impl_->world.removeRigidBody(s.body.get());
    s.body.reset();
    s.compound.reset();
    s.colliders.clear();
    s.triggers.clear();
    s.inWorld = false;
    s.physics = nullptr;
  }
}

void Physics::setGravity(Vec3 g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
  for (Rigidbody* b : bodies_) b->applySettings();
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    logError("Physics.ignoreLayerCollision: layers must be 0-31, got " + std::to_string(a) + " and " +
             std::to_string(b));
    return;
  }
  if (ignore) {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
    filterChanged();
    impl_->dropUnwantedPairs();
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
    filterChanged();
    for (Rigidbody* r : bodies_) r->wakeUp();
  }
}

void Physics::filterChanged() {
  everythingCollides_ = ignored_.empty();
  for (uint32_t m : collides_) everythingCollides_ &= m == AllLayers;
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !(collides_[a] & (1u << b));
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  ObjectId x = a.id(), y = b.id();
  if (x > y) std::swap(x, y);
  PairKey k{x, y};
  if (ignore) {
    if (ignored_.insert(k).second) {
      a.slot().ignoreCount++;
      b.slot().ignoreCount++;
    }
    filterChanged();
    impl_->dropUnwantedPairs();
  } else if (ignored_.erase(k)) {
    a.slot().ignoreCount--;
    b.slot().ignoreCount--;
    filterChanged();
    if (auto* r = a.attachedRigidbody()) r->wakeUp();
    if (auto* r = b.attachedRigidbody()) r->wakeUp();
  }
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) const {
  ObjectId x = a.id(), y = b.id();
  if (x > y) std::swap(x, y);
  return ignored_.count({x, y}) > 0;
}

// ---- registration ---------------------------------------------------------------------------

namespace {
// Transforms never take contact callbacks; marking them spares the dispatch a call each time.
void markTransform(Transform& t, Collider* any) {
  if (t.skips(Callback::CollisionExit) && (!any || t.skips(Callback::TriggerExit))) return;
  Collision none;
  t.Component::onCollisionEnter(none);
  t.Component::onCollisionStay(none);
  t.Component::onCollisionExit(none);
  if (any) {
    t.Component::onTriggerEnter(*any);
    t.Component::onTriggerStay(*any);
    t.Component::onTriggerExit(*any);
  }
}
}  // namespace

void Physics::addCollider(Collider& c) {
  auto& s = c.slot();
  if (s.physics) return;
  s.physics = this;
  s.shapeDirty = true;
  colliders_.push_back(&c);
  markTransform(c.transform(), &c);
  queue(c);
}

void Physics::queue(Collider& c) {
  auto& s = c.slot();
  dirty_ = true;
  if (s.physics != this || s.queued) return;
  s.queued = true;
  toPlace_.push_back(&c);
}

void Physics::queueSubtree(Transform& t) {
  for (Collider* c : t.gameObject().getAllInChildren<Collider>(true)) queue(*c);
}

void Physics::removeCollider(Collider& c) {
  auto& s = c.slot();
  if (s.physics != this) return;
  impl_->detach(c);
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  if (s.queued) toPlace_.erase(std::remove(toPlace_.begin(), toPlace_.end(), &c), toPlace_.end());
  s.queued = false;
  s.physics = nullptr;
  dirty_ = true;
}

void Physics::addBody(Rigidbody& b) {
  auto& s = b.slot();
  if (s.physics) return;
  s.physics = this;
  btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, &detail::emptyShape(), btVector3(0, 0, 0));
  s.body = std::unique_ptr<btRigidBody, detail::PooledBody>(detail::bodyPool().make(info));
  s.transform = &b.transform();
  s.proxy = Proxy{};
  s.proxy.body = &b;
  s.body->setUserPointer(&s.proxy);
  s.body->setSleepingThresholds(0.1f, 0.1f);
  // Gyroscopic torque is invisible at game speeds and costs a solve per body per step.
  s.body->setFlags(s.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  s.body->setWorldTransform(toBt(b.transform().position(), b.transform().rotation()));
  s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
  b.applySettings();
  s.body->setLinearVelocity(toBt(s.pendingVelocity));
  s.body->setAngularVelocity(toBt(s.pendingAngular));
  s.dirty = true;
  bodies_.push_back(&b);
  bodiesSorted_ = false;
  markTransform(b.transform(), nullptr);
  dirty_ = true;
  // Colliders below it may now belong to it.
  queueSubtree(b.transform());
}

void Physics::removeBody(Rigidbody& b, bool dying) {
  auto& s = b.slot();
  if (s.physics != this) return;
  for (VehicleController* v : vehicles_) v->bodyGone(b);
  if (s.inWorld) impl_->world.removeRigidBody(s.body.get());
  s.inWorld = false;
  for (Collider* c : s.colliders) {
    c->slot().body = nullptr;
    c->slot().attached = nullptr;
    queue(*c);
  }
  for (Collider* c : s.triggers) {
    c->slot().attached = nullptr;
    c->slot().object->proxy.attached = nullptr;
    queue(*c);
  }
  s.colliders.clear();
  s.triggers.clear();
  s.pendingVelocity = fromBt(s.body->getLinearVelocity());
  s.pendingAngular = fromBt(s.body->getAngularVelocity());
  s.body.reset();
  s.compound.reset();
  s.physics = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
  dirty_ = true;
  // While objects are being freed the hierarchy cannot be walked; its colliders go too.
  if (!dying) queueSubtree(b.transform());
}

void Physics::addVehicle(VehicleController& v) {
  if (std::find(vehicles_.begin(), vehicles_.end(), &v) == vehicles_.end()) vehicles_.push_back(&v);
}

void Physics::removeVehicle(VehicleController& v) {
  vehicles_.erase(std::remove(vehicles_.begin(), vehicles_.end(), &v), vehicles_.end());
}

namespace detail {

void PhysicsImpl::detach(Collider& c) {
  auto& s = c.slot();
  if (s.object) {
    std::erase(waking, &c);
    if (s.inWorld) world.removeCollisionObject(s.object.get());
    s.object.reset();
    s.inWorld = false;
  }
  if (s.body) {
    auto& bs = s.body->slot();
    bs.colliders.erase(std::remove(bs.colliders.begin(), bs.colliders.end(), &c), bs.colliders.end());
    // The compound still points at this shape: take the body out until it is rebuilt.
    if (bs.inWorld) world.removeRigidBody(bs.body.get());
    bs.body->setCollisionShape(&emptyShape());
    bs.compound.reset();
    bs.inWorld = false;
    bs.dirty = true;
    s.body = nullptr;
  }
  if (s.attached) {
    auto& ts = s.attached->slot().triggers;
    ts.erase(std::remove(ts.begin(), ts.end(), &c), ts.end());
    s.attached = nullptr;
  }
}

Rigidbody* PhysicsImpl::ownerOf(Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = fastCast<Rigidbody>(comp.get()); rb && !rb->isDestroyed() && rb->slot().physics == physics)
        return rb;
  return nullptr;
}

void PhysicsImpl::place(Collider& c) {
  auto& s = c.slot();
  Rigidbody* want = ownerOf(c);
  bool solid = want && !c.isTrigger();
  bool ok = !s.shapeDirty && s.shape && s.attached == want && (solid ? s.body == want : s.object != nullptr);
  if (ok) return;
  detach(c);
  s.attached = want;
  if (want) want->markTriggerCallbacks(c);
  if (s.shapeDirty || !s.shape) {
    s.shapeScale = c.transform().lossyScale();
    s.shape = shapes.share(c.makeShape(s.shapeScale));
    s.shapeDirty = false;
  }
  if (!s.shape) {
    s.attached = nullptr;
    return;
  }
  if (solid) {
    auto& bs = want->slot();
    bs.colliders.push_back(&c);
    if (bs.inWorld) world.removeRigidBody(bs.body.get());
    bs.inWorld = false;
    bs.dirty = true;
    s.body = want;
    return;
  }
  s.object = std::make_unique<detail::ColliderSlot::Loose>();
  s.object->setCollisionShape(s.shape.get());
  s.object->proxy.collider = &c;
  s.object->proxy.attached = want;
  s.object->proxy.trigger = c.isTrigger();
  s.object->setUserPointer(&s.object->proxy);
  refresh(*s.object);
  int flags = 0;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= want ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  s.object->setCollisionFlags(flags);
  if (want) s.object->setActivationState(DISABLE_DEACTIVATION);
  s.object->setFriction(c.friction());
  s.object->setRestitution(c.bounciness());
  Vec3 p;
  Quat q;
  c.shapePose(p, q);
  s.object->setWorldTransform(toBt(p, q));
  s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
  if (c.isTrigger())
    world.addCollisionObject(s.object.get(), want ? group::BodyTrigger : group::LoneTrigger,
                             want ? group::All : group::LoneTriggerMask);
  else
    world.addCollisionObject(s.object.get(), group::Static, group::StaticMask);
  if (!want && !c.isTrigger()) {
    // A static solid sleeps (its bounds are left alone) once it has had one step to meet
    // what already rests against it.
    waking.push_back(&c);
  }
  s.inWorld = true;
  s.poseKey = chainKey(c.transform());
  if (want) want->slot().triggers.push_back(&c);
}

void PhysicsImpl::rebuild(Rigidbody& b) {
  auto& s = b.slot();
  if (s.inWorld) world.removeRigidBody(s.body.get());
  s.inWorld = false;
  Vec3 bp = b.transform().position();
  Quat bq = b.transform().rotation();
  Quat inv = glm::inverse(bq);
  auto local = [&](Collider& c) {
    Vec3 p;
    Quat q;
    c.shapePose(p, q);
    c.slot().poseKey = chainKey(c.transform(), &b.transform());
    return toBt(inv * (p - bp), glm::normalize(inv * q));
  };
  // A lone collider centred on the body is the body's shape itself: Bullet then uses its
  // direct pair algorithms, which are much cheaper than the compound ones, and no compound
  // is kept.
  s.direct = false;
  s.compound.reset();
  btCollisionShape* shape = &emptyShape();
  if (s.colliders.size() == 1) {
    btTransform t = local(*s.colliders[0]);
    if (t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1) < 1e-7f) {
      shape = s.colliders[0]->slot().shape.get();
      s.direct = true;
    }
  }
  if (!s.direct && !s.colliders.empty()) {
    s.compound = std::make_unique<btCompoundShape>(true, int(s.colliders.size()));
    for (Collider* c : s.colliders) s.compound->addChildShape(local(*c), c->slot().shape.get());
    shape = s.compound.get();
  }
  s.body->setCollisionShape(shape);
  if (!s.colliders.empty()) {
    s.body->setFriction(s.colliders[0]->friction());
    s.body->setRestitution(s.colliders[0]->bounciness());
  }
  b.applySettings();
  s.body->setWorldTransform(toBt(bp, bq));
  s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
  s.proxy.dynamic = !b.isKinematic();
  refresh(*s.body);
  if (b.isKinematic())
    world.addRigidBody(s.body.get(), group::Kinematic, group::KinematicMask);
  else
    world.addRigidBody(s.body.get(), group::Dynamic, group::All);
  s.inWorld = true;
  s.dirty = false;
  s.poseKey = chainKey(b.transform());
  int d = 0;
  for (Transform* t = b.transform().parent(); t; t = t->parent()) ++d;
  s.depth = d;
}

}  // namespace detail

void Physics::sync() {
  if (!dirty_) return;
  dirty_ = false;
  // Only colliders whose shape, flags or owner may have changed are placed again.
  std::vector<Collider*> list;
  list.swap(toPlace_);
  for (Collider* c : list) c->slot().queued = false;
  for (Collider* c : list)
    if (c->slot().physics == this) impl_->place(*c);
  for (Rigidbody* b : bodies_)
    if (b->slot().dirty) {
      impl_->rebuild(*b);
      bodiesSorted_ = false;
    }
  if (!bodiesSorted_) {
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](Rigidbody* a, Rigidbody* b) { return a->slot().depth < b->slot().depth; });
    bodiesSorted_ = true;
  }
  auto& im = *impl_;
  im.live.clear();
  for (Rigidbody* b : bodies_)
    if (b->slot().inWorld) im.live.push_back(&b->slot());
  im.loose.clear();
  for (Collider* c : colliders_)
    if (c->slot().object && c->slot().inWorld) im.loose.push_back(c);
  im.censusValid = false;
}

// ---- the step --------------------------------------------------------------------------------

namespace {
// Bullet's trees do not survive a NaN or infinite bound, so such poses never reach it.
bool finitePose(Vec3 p, Quat q) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.w) && std::isfinite(q.x) &&
         std::isfinite(q.y) && std::isfinite(q.z) && std::abs(p.x) < 1e7f && std::abs(p.y) < 1e7f &&
         std::abs(p.z) < 1e7f;
}
bool finitePose(const Transform& t) { return finitePose(t.position(), t.rotation()); }

// The layer matrix reads each object's layer, a plain field that may change at any time: a
// collision object's flags are worked out again when it may have. When every collider of it
// sits on the one object, only that object's layer can have moved.
void refreshLayer(btCollisionObject& o) {
  const auto* p = static_cast<const detail::Proxy*>(o.getUserPointer());
  if (p && p->single && p->layer >= 0) {
    const GameObject* owner = p->body ? &p->body->gameObject() : (p->collider ? &p->collider->gameObject() : nullptr);
    if (owner && (owner->layer & 31) == p->layer) return;
  }
  detail::PhysicsImpl::refresh(o);
}
}  // namespace

void Physics::syncPoses() {
  auto& im = *impl_;
  auto& w = im.world;
  for (detail::BodySlot* sp : im.live) {
    auto& s = *sp;
    if (!everythingCollides_) refreshLayer(*s.body);
    Transform& t = *s.transform;
    uint64_t key = detail::chainKey(t);
    if (key != s.poseKey) {
      s.poseKey = key;
      const Vec3 p = t.position();
      const Quat q = t.rotation();
      if (!finitePose(p, q)) {
        logError("Physics: '" + s.owner()->gameObject().name +
                 "' was moved to a position that is not a number; the body stays where it was");
        continue;
      }
      btTransform bt = toBt(p, q);
      s.body->setWorldTransform(bt);
      if (!s.kinematic) {
        s.body->setInterpolationWorldTransform(bt);
        s.body->activate(true);
      }
      for (Collider* c : s.colliders)
        if (glm::any(glm::notEqual(c->transform().lossyScale(), c->slot().shapeScale))) {
          c->slot().shapeDirty = true;
          queue(*c);
        }
    }
    // proxy.single: every collider sits on the body's own object and moves with it.
    for (size_t i = 0; !s.proxy.single && i < s.colliders.size(); ++i) {
      Collider* c = s.colliders[i];
      if (&c->transform() == &t) continue;
      if (s.direct) {
        // A child collider that moves off the body's centre needs the compound after all.
        if (detail::chainKey(c->transform(), &t) != c->slot().poseKey) {
          s.dirty = true;
          dirty_ = true;
        }
        continue;
      }
      uint64_t rel = detail::chainKey(c->transform(), &t);
      if (rel == c->slot().poseKey) continue;
      c->slot().poseKey = rel;
      Vec3 p;
      Quat q;
      c->shapePose(p, q);
      Quat inv = glm::inverse(t.rotation());
      s.compound->updateChildTransform(int(i), toBt(inv * (p - t.position()), glm::normalize(inv * q)));
      s.body->activate(true);
    }
  }
  for (Collider* c : im.loose) {
    auto& s = c->slot();
    if (!everythingCollides_) refreshLayer(*s.object);
    uint64_t key = detail::chainKey(c->transform());
    if (key == s.poseKey && !s.attached) continue;
    if (key != s.poseKey && !finitePose(c->transform())) {
      s.poseKey = key;
      logError("Physics: '" + c->gameObject().name +
               "' was moved to a position that is not a number; its collider stays where it was");
      continue;
    }
    if (key != s.poseKey && glm::any(glm::notEqual(c->transform().lossyScale(), s.shapeScale))) {
      s.shapeDirty = true;
      queue(*c);
    }
    if (key != s.poseKey && !s.attached && !s.object->proxy.trigger) {
      // A static solid moved by code meets what rests against it in the coming step.
      s.object->setActivationState(ACTIVE_TAG);
      im.waking.push_back(c);
    }
    s.poseKey = key;
    Vec3 p;
    Quat q;
    c->shapePose(p, q);
    s.object->setWorldTransform(toBt(p, q));
    w.updateSingleAabb(s.object.get());
  }
  if (dirty_) sync();
}

void Physics::writeBack() {
  auto& im = *impl_;
  for (detail::BodySlot* sp : im.live) {
    auto& s = *sp;
    if (s.kinematic) continue;
    Transform& t = *s.transform;
    if (s.body->isActive()) {
      const btTransform& bt = s.body->getWorldTransform();
      t.setPosition(fromBt(bt.getOrigin()));
      t.setRotation(fromBt(bt.getRotation()));
    }
    s.poseKey = detail::chainKey(t);
  }
  for (Collider* c : im.loose) {
    auto& s = c->slot();
    if (!s.attached) continue;
    Vec3 p;
    Quat q;
    c->shapePose(p, q);
    s.object->setWorldTransform(toBt(p, q));
    s.poseKey = detail::chainKey(c->transform());
  }
  for (Collider* c : im.waking)
    if (auto& s = c->slot(); s.object && !s.attached) s.object->setActivationState(ISLAND_SLEEPING);
  im.waking.clear();
}

void Physics::onFixedStep(float dt) {
  sync();
  syncPoses();
  for (VehicleController* v : vehicles_) v->prepareStep();
  // Contacts are only gathered when someone may hear of them, or a pair is still tracked.
  bool reporting = !pairs_.empty() || impl_->anyListener();
  // Bullet runs no step at all for a step of (nearly) zero; then drag is applied here.
  bool bulletSteps = !btFuzzyZero(dt);
  if (reporting || !bulletSteps)
    for (detail::BodySlot* sp : impl_->live) {
      auto& s = *sp;
      if (reporting) s.preStepVelocity = fromBt(s.body->getLinearVelocity());
      if (!bulletSteps && !s.kinematic && s.body->isActive()) detail::applyDrag(*s.body, dt);
    }
  impl_->world.stepSimulation(dt, 0);
  ++stepCount_;
  writeBack();
  if (reporting) reportContacts();
}

}  // namespace eng
