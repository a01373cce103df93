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
bool hasBody(const Proxy& p) { return p.body || p.attached; }
bool isDynamic(const Proxy& p) { return p.dynamic; }
}  // namespace

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  Proxy* pa = proxyOf(a);
  Proxy* pb = proxyOf(b);
  if (pa && pb) {
    if (!hasBody(*pa) && !hasBody(*pb)) return false;
    // Kinematic and static solids never push each other; only triggers care about them.
    if (!pa->trigger && !pb->trigger && !isDynamic(*pa) && !isDynamic(*pb)) return false;
    if (!physics->impl().pairWanted(*pa, *pb)) return false;
  }
  return btCollisionDispatcher::needsCollision(a, b);
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  Proxy* pa = proxyOf(static_cast<btCollisionObject*>(a->m_clientObject));
  Proxy* pb = proxyOf(static_cast<btCollisionObject*>(b->m_clientObject));
  if (pa && pb && !hasBody(*pa) && !hasBody(*pb)) return false;
  return true;
}

PhysicsImpl::PhysicsImpl(Physics* p)
    : dispatcher(&config, p), world(&dispatcher, &broadphase, &solver, &config), physics(p) {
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

const std::vector<Collider*>* PhysicsImpl::collidersOf(const Proxy& p, Collider*& single) {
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
  if (single) visit(single);
  else if (list)
    for (Collider* c : *list) visit(c);
  if (p.attached && p.collider) same &= &p.attached->gameObject() == owner;
  p.layer = layer < 0 ? -1 : layer;
  p.ignores = ignores;
  p.single = same;
}

bool PhysicsImpl::pairWanted(const Proxy& a, const Proxy& b) const {
  if (physics->everythingCollides_) return true;
  if (a.layer >= 0 && b.layer >= 0 && !(a.ignores && b.ignores))
    return (physics->collides_[a.layer] & (1u << b.layer)) != 0;
  Collider* sa = nullptr;
  Collider* sb = nullptr;
  auto* la = collidersOf(a, sa);
  auto* lb = collidersOf(b, sb);
  auto each = [](const std::vector<Collider*>* list, Collider* single, auto&& f) {
    if (single) return f(single);
    if (list)
      for (Collider* c : *list)
        if (f(c)) return true;
    return false;
  };
  return each(la, sa, [&](Collider* ca) { return each(lb, sb, [&](Collider* cb) { return colliderPairWanted(*ca, *cb); }); });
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
  for (Rigidbody* b : physics->bodies_) refresh(b->slot().proxy);
  for (Collider* c : physics->colliders_)
    if (c->slot().object) refresh(c->slot().proxy);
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
    logError("Physics.ignoreLayerCollision: layers must be 0-31, got " + std::to_string(a) + " and " + std::to_string(b));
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
  btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, &s.empty, btVector3(0, 0, 0));
  s.body = std::make_unique<btRigidBody>(info);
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
    c->slot().proxy.attached = nullptr;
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
    if (s.inWorld) world.removeCollisionObject(s.object.get());
    s.object.reset();
    s.inWorld = false;
  }
  if (s.body) {
    auto& bs = s.body->slot();
    bs.colliders.erase(std::remove(bs.colliders.begin(), bs.colliders.end(), &c), bs.colliders.end());
    // The compound still points at this shape: take the body out until it is rebuilt.
    if (bs.inWorld) world.removeRigidBody(bs.body.get());
    bs.body->setCollisionShape(&bs.empty);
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
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && !rb->isDestroyed() && rb->slot().physics == physics)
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
  if (s.shapeDirty || !s.shape) {
    s.shapeScale = c.transform().lossyScale();
    s.shape = c.makeShape(s.shapeScale);
    s.shapeDirty = false;
  }
  if (!s.shape) {
    s.attached = nullptr;
    return;
  }
  s.shape->setUserPointer(&c);
  if (solid) {
    auto& bs = want->slot();
    bs.colliders.push_back(&c);
    if (bs.inWorld) world.removeRigidBody(bs.body.get());
    bs.inWorld = false;
    bs.dirty = true;
    s.body = want;
    return;
  }
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.proxy = Proxy{};
  s.proxy.collider = &c;
  s.proxy.attached = want;
  s.proxy.trigger = c.isTrigger();
  s.object->setUserPointer(&s.proxy);
  refresh(s.proxy);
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
  world.addCollisionObject(s.object.get(), 1, -1);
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
  auto compound = std::make_unique<btCompoundShape>(true, int(s.colliders.size()));
  for (Collider* c : s.colliders) {
    Vec3 p;
    Quat q;
    c->shapePose(p, q);
    compound->addChildShape(toBt(inv * (p - bp), glm::normalize(inv * q)), c->slot().shape.get());
    c->slot().poseKey = chainKey(c->transform(), &b.transform());
  }
  // A lone collider centred on the body is the body's shape itself: Bullet then uses its
  // direct pair algorithms, which are much cheaper than the compound ones.
  s.direct = false;
  btCollisionShape* shape = compound.get();
  if (s.colliders.empty()) {
    shape = &s.empty;
  } else if (s.colliders.size() == 1) {
    const btTransform& local = compound->getChildTransform(0);
    if (local.getOrigin().length2() < 1e-12f && std::abs(std::abs(local.getRotation().w()) - 1) < 1e-7f) {
      shape = s.colliders[0]->slot().shape.get();
      s.direct = true;
    }
  }
  s.body->setCollisionShape(shape);
  s.compound = std::move(compound);
  if (!s.colliders.empty()) {
    s.body->setFriction(s.colliders[0]->friction());
    s.body->setRestitution(s.colliders[0]->bounciness());
  }
  b.applySettings();
  s.body->setWorldTransform(toBt(bp, bq));
  s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
  s.proxy.dynamic = !b.isKinematic();
  refresh(s.proxy);
  world.addRigidBody(s.body.get(), 1, -1);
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
}

// ---- the step --------------------------------------------------------------------------------

namespace {
// Bullet's trees do not survive a NaN or infinite bound, so such poses never reach it.
bool finitePose(const Transform& t) {
  Vec3 p = t.position();
  Quat q = t.rotation();
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.w) && std::isfinite(q.x) &&
         std::isfinite(q.y) && std::isfinite(q.z) && std::abs(p.x) < 1e7f && std::abs(p.y) < 1e7f && std::abs(p.z) < 1e7f;
}
}  // namespace

void Physics::syncPoses() {
  auto& w = impl_->world;
  for (Rigidbody* b : bodies_) {
    auto& s = b->slot();
    if (!s.inWorld) continue;
    if (!everythingCollides_) detail::PhysicsImpl::refresh(s.proxy);
    Transform& t = b->transform();
    uint64_t key = detail::chainKey(t);
    if (key != s.poseKey) {
      s.poseKey = key;
      if (!finitePose(t)) {
        logError("Physics: '" + b->gameObject().name + "' was moved to a position that is not a number; the body stays where it was");
        continue;
      }
      btTransform bt = toBt(t.position(), t.rotation());
      s.body->setWorldTransform(bt);
      if (!b->isKinematic()) {
        s.body->setInterpolationWorldTransform(bt);
        s.body->activate(true);
      }
      for (Collider* c : s.colliders)
        if (glm::any(glm::notEqual(c->transform().lossyScale(), c->slot().shapeScale))) {
          c->slot().shapeDirty = true;
          queue(*c);
        }
    }
    for (size_t i = 0; i < s.colliders.size(); ++i) {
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
  for (Collider* c : colliders_) {
    auto& s = c->slot();
    if (!s.object || !s.inWorld) continue;
    if (!everythingCollides_) detail::PhysicsImpl::refresh(s.proxy);
    uint64_t key = detail::chainKey(c->transform());
    if (key == s.poseKey && !s.attached) continue;
    if (key != s.poseKey && !finitePose(c->transform())) {
      s.poseKey = key;
      logError("Physics: '" + c->gameObject().name + "' was moved to a position that is not a number; its collider stays where it was");
      continue;
    }
    if (key != s.poseKey && glm::any(glm::notEqual(c->transform().lossyScale(), s.shapeScale))) {
      s.shapeDirty = true;
      queue(*c);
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
  for (Rigidbody* b : bodies_) {
    auto& s = b->slot();
    if (!s.inWorld || b->isKinematic()) continue;
    if (s.body->isActive()) {
      const btTransform& bt = s.body->getWorldTransform();
      Transform& t = b->transform();
      t.setPosition(fromBt(bt.getOrigin()));
      t.setRotation(fromBt(bt.getRotation()));
    }
    s.poseKey = detail::chainKey(b->transform());
  }
  for (Collider* c : colliders_) {
    auto& s = c->slot();
    if (!s.object || !s.inWorld || !s.attached) continue;
    Vec3 p;
    Quat q;
    c->shapePose(p, q);
    s.object->setWorldTransform(toBt(p, q));
    s.poseKey = detail::chainKey(c->transform());
  }
}

void Physics::onFixedStep(float dt) {
  sync();
  syncPoses();
  for (VehicleController* v : vehicles_) v->prepareStep();
  for (Rigidbody* b : bodies_) {
    auto& s = b->slot();
    if (s.inWorld) s.preStepVelocity = fromBt(s.body->getLinearVelocity());
    if (!s.inWorld || b->isKinematic() || !s.body->isActive()) continue;
    btVector3 v = s.body->getLinearVelocity();
    btVector3 w = s.body->getAngularVelocity();
    if (b->drag() > 0) v *= std::max(0.f, 1.f - b->drag() * dt);
    if (b->angularDrag() > 0) w *= std::max(0.f, 1.f - b->angularDrag() * dt);
    int k = b->constraints();
    if (k) {
      v *= s.body->getLinearFactor();
      w *= s.body->getAngularFactor();
    }
    s.body->setLinearVelocity(v);
    s.body->setAngularVelocity(w);
  }
  impl_->world.stepSimulation(dt, 0);
  ++stepCount_;
  writeBack();
  reportContacts();
}

// ---- contacts --------------------------------------------------------------------------------

namespace {
constexpr float kContactOffset = 0.01f;  // metres: closer than this counts as touching

enum Kind { Enter = 0, Stay = 1, Exit = 2 };

struct ContactEvent {
  int kind;
  bool trigger;
  ObjectId a, b;
  std::vector<ContactPoint> points;  // as seen from a
  Vec3 relVel{0};                    // b minus a
};

// Velocity before the step: after it, the solver has already undone the impact.
Vec3 bodyVelocity(Collider* c) {
  Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
  return rb ? rb->slot().preStepVelocity : Vec3(0);
}

Collider* liveCollider(ObjectId id, Physics* p) {
  auto* c = dynamic_cast<Collider*>(Object::lookup(id));
  if (!c || c->isDestroyed() || c->slot().physics != p) return nullptr;
  return c;
}

// Components of an object (and of its body's object) that take callback `cb`.
void receivers(Collider& self, Callback cb, std::vector<ObjectId>& out) {
  out.clear();
  auto add = [&](GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (auto& c : go.components())
      if (!c->isDestroyed() && !c->skips(cb) && c->enabled()) out.push_back(c->id());
  };
  add(self.gameObject());
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) add(rb->gameObject());
}
bool slowInterested(const Proxy& p, bool trigger);

// True when some component on the object behind `p` (or on its body's object) may take a
// contact callback of this kind. Components mark a callback skipped once its empty default
// ran, so objects without listeners cost nothing here after their first contact.
bool listens(const GameObject& go, bool trigger) {
  for (auto& c : go.components()) {
    if (trigger) {
      if (!c->skips(Callback::TriggerEnter) || !c->skips(Callback::TriggerStay) || !c->skips(Callback::TriggerExit))
        return true;
    } else if (!c->skips(Callback::CollisionEnter) || !c->skips(Callback::CollisionStay) ||
               !c->skips(Callback::CollisionExit)) {
      return true;
    }
  }
  return false;
}

bool interested(Proxy& p, bool trigger) {
  const GameObject& owner = p.body ? p.body->gameObject() : p.collider->gameObject();
  uint32_t sig = uint32_t(owner.components().size()) + 1;
  // Skip marks only ever get added, so a quiet object stays quiet until it gains a component.
  if (p.single && p.quiet[trigger] == sig) return false;
  bool yes = slowInterested(p, trigger);
  p.quiet[trigger] = (!yes && p.single) ? sig : 0;
  return yes;
}

bool slowInterested(const Proxy& p, bool trigger) {
  if (p.collider) {
    if (listens(p.collider->gameObject(), trigger)) return true;
    return p.attached && &p.attached->gameObject() != &p.collider->gameObject() &&
           listens(p.attached->gameObject(), trigger);
  }
  if (!p.body) return false;
  if (listens(p.body->gameObject(), trigger)) return true;
  for (Collider* c : p.body->slot().colliders)
    if (&c->gameObject() != &p.body->gameObject() && listens(c->gameObject(), trigger)) return true;
  return false;
}
}  // namespace

void Physics::reportContacts() {
  std::vector<ContactEvent> events;
  auto& d = impl_->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (!np) continue;
    Proxy* p0 = static_cast<Proxy*>(m->getBody0()->getUserPointer());
    Proxy* p1 = static_cast<Proxy*>(m->getBody1()->getUserPointer());
    if (!p0 || !p1) continue;
    bool trig = p0->trigger || p1->trigger;
    if (!interested(*p0, trig) && !interested(*p1, trig)) continue;
    float limit = trig ? 0.f : kContactOffset;
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > limit) continue;
      Collider* c0 = impl_->colliderAt(m->getBody0(), pt.m_index0);
      Collider* c1 = impl_->colliderAt(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool swapped = c0->id() > c1->id();
      PairKey key = swapped ? PairKey{c1->id(), c0->id()} : PairKey{c0->id(), c1->id()};
      auto [it, inserted] = pairs_.try_emplace(key);
      PairState& st = it->second;
      if (st.seen != stepCount_) {
        bool fresh = inserted || st.trigger != trig;
        if (!inserted && st.trigger != trig) {
          // A collider turned into a trigger (or back): the old kind of contact ends.
          ContactEvent x;
          x.kind = Exit;
          x.trigger = st.trigger;
          x.a = key.a;
          x.b = key.b;
          events.push_back(std::move(x));
        }
        st.seen = stepCount_;
        st.trigger = trig;
        st.event = int(events.size());
        ContactEvent e;
        e.kind = fresh ? Enter : Stay;
        e.trigger = trig;
        e.a = c0->id();
        e.b = c1->id();
        if (!trig) e.relVel = bodyVelocity(c1) - bodyVelocity(c0);
        events.push_back(std::move(e));
      }
      ContactEvent& e = events[size_t(st.event)];
      if (!trig) {
        bool flip = e.a != c0->id();
        ContactPoint cp;
        cp.point = (fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB())) * 0.5f;
        cp.normal = fromBt(pt.m_normalWorldOnB) * (flip ? -1.f : 1.f);
        cp.separation = pt.getDistance();
        e.points.push_back(cp);
      }
    }
  }
  std::vector<PairKey> gone;
  for (auto& [k, st] : pairs_)
    if (st.seen != stepCount_) gone.push_back(k);
  std::sort(gone.begin(), gone.end(), [](const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
  for (auto& k : gone) {
    ContactEvent e;
    e.kind = Exit;
    e.trigger = pairs_[k].trigger;
    e.a = k.a;
    e.b = k.b;
    events.push_back(std::move(e));
    pairs_.erase(k);
  }
  if (events.empty()) return;

  static const Callback kCollision[3] = {Callback::CollisionEnter, Callback::CollisionStay, Callback::CollisionExit};
  static const Callback kTrigger[3] = {Callback::TriggerEnter, Callback::TriggerStay, Callback::TriggerExit};
  std::vector<ObjectId> ids;
  for (const ContactEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = liveCollider(side ? e.b : e.a, this);
      Collider* other = liveCollider(side ? e.a : e.b, this);
      if (!self || !other) break;
      Callback cb = e.trigger ? kTrigger[e.kind] : kCollision[e.kind];
      receivers(*self, cb, ids);
      if (ids.empty()) continue;
      if (e.trigger) {
        for (ObjectId id : ids) {
          auto* comp = dynamic_cast<Component*>(Object::lookup(id));
          other = liveCollider(side ? e.a : e.b, this);
          if (!comp || comp->isDestroyed() || !other) continue;
          if (e.kind == Enter) comp->onTriggerEnter(*other);
          else if (e.kind == Stay) comp->onTriggerStay(*other);
          else comp->onTriggerExit(*other);
        }
        continue;
      }
      Collision col;
      col.collider = other;
      col.gameObject = &other->gameObject();
      col.rigidbody = other->attachedRigidbody();
      col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->transform();
      col.relativeVelocity = side ? -e.relVel : e.relVel;
      col.contacts = e.points;
      for (ContactPoint& cp : col.contacts) {
        if (side) cp.normal = -cp.normal;
        cp.thisCollider = self;
        cp.otherCollider = other;
      }
      for (ObjectId id : ids) {
        auto* comp = dynamic_cast<Component*>(Object::lookup(id));
        if (!comp || comp->isDestroyed() || !liveCollider(side ? e.a : e.b, this)) continue;
        if (e.kind == Enter) comp->onCollisionEnter(col);
        else if (e.kind == Stay) comp->onCollisionStay(col);
        else comp->onCollisionExit(col);
      }
    }
  }
}

}  // namespace eng
