/*
 * Turns colliders and bodies into Bullet objects and answers which pairs of them may touch. place
 * finds the body a collider belongs to and either adds it to that body's shape or gives it a
 * collision object of its own; detach undoes both. A body that gains or loses a solid collider
 * leaves the Bullet world marked dirty, and rebuild puts it back with a new shape. refresh caches
 * layer and ignore facts in the proxies and user indices, and pairWanted reads those before it
 * looks at single colliders, so they must be refreshed when a layer, an ignored pair or a collider
 * list changes.
 */
#include "engine/physics/physics_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace detail {

namespace {
Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }
// The layer is stored plus one in six bits: 4 decodes to layer 3, and 0 to -1, meaning no single
// layer.
int layerOf(int flags) { return ((flags >> flag::LayerShift) & 63) - 1; }
}  // namespace

PhysicsImpl::PhysicsImpl(Physics* p)
    : dispatcher(&config, this), world(&dispatcher, &broadphase, &solver, &config), physics(p) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Bullet then updates the boxes of active objects only, so sleeping statics cost nothing, but
  // moving one needs an explicit box update.
  world.setForceUpdateAllAabbs(false);
  // Sphere against box is the commonest pair in our scenes (balls, heads and wheels on
  // crates and slabs); the direct test is several times cheaper than the general one.
  sphereBox.m_swapped = false;
  boxSphere.m_swapped = true;
  // Bullet looks algorithms up by the ordered pair of shape types, so both orders are registered;
  // the swapped flag tells the second that the box comes first.
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
}

PhysicsImpl::~PhysicsImpl() = default;

// Gives a lone collider through `single`, or a body's colliders as the returned list. `single` is
// not written in the other cases, so callers must set it to null first.
const ColliderList* PhysicsImpl::collidersOf(const Proxy& p, Collider*& single) {
  if (p.collider) {
    single = p.collider;
    return nullptr;
  }
  return p.body ? &p.body->slot().colliders : nullptr;
}

bool PhysicsImpl::colliderPairWanted(const Collider& a, const Collider& b) const {
  int la = a.gameObject().layer & 31, lb = b.gameObject().layer & 31;
  // Only row la is read, so the matrix has to hold a layer pair in both directions.
  if (!(physics->collides_[la] & (1u << lb))) return false;
  if (physics->ignored_.empty()) return true;
  auto& sa = const_cast<Collider&>(a).slot();
  auto& sb = const_cast<Collider&>(b).slot();
  // An ignored pair counts on both colliders, so a zero on either side settles it without the hash
  // lookup.
  if (!sa.ignoreCount || !sb.ignoreCount) return true;
  ObjectId x = a.id(), y = b.id();
  if (x > y) std::swap(x, y);
  return !physics->ignored_.count({x, y});
}

// Sums up the colliders behind a proxy. Layers 3 and 3 give 3, while 3 and 5, or no colliders,
// give -1, which sends pairWanted to the collider by collider test. `single` holds when everything
// sits on one GameObject; the quiet marks in interested() rely on that.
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

// The quick form: it decides from the user indices alone and follows the proxies only when a layer
// is mixed or both sides have ignored pairs.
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
  // One wanted collider pair keeps the whole object pair. With layers 3 and 7 ignoring each other,
  // a body with colliders on 3 and 5 still meets an object on 7, through the one on 5. A side
  // without colliders gives false.
  return each(la, sa,
              [&](Collider* ca) { return each(lb, sb, [&](Collider* cb) { return colliderPairWanted(*ca, *cb); }); });
}

Collider* PhysicsImpl::colliderAt(const btCollisionObject* o, int childIndex) {
  Proxy* p = proxyOf(o);
  if (!p) return nullptr;
  if (p->collider) return p->collider;
  if (!p->body) return nullptr;
  auto& list = p->body->slot().colliders;
  // A lone collider may be the body's shape itself, without a compound, so the child index means
  // nothing here. Otherwise it indexes the list, which rebuild adds to the compound in the same
  // order.
  if (list.size() == 1) return list[0];
  if (childIndex >= 0 && size_t(childIndex) < list.size()) return list[size_t(childIndex)];
  return nullptr;
}

void PhysicsImpl::dropUnwantedPairs() {
  // The cached layers and ignore flags come first, since the cleaner below judges pairs by them.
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
      // False keeps the pair in the cache: only its collision algorithm and contacts are freed,
      // and the pair remains while the boxes overlap.
      return false;
    }
  } cleaner;
  cleaner.impl = this;
  cleaner.cache = world.getPairCache();
  world.getPairCache()->processAllOverlappingPairs(&cleaner, &dispatcher);
}

// Safe to call on a collider that is not placed, as each part is checked first. The shape itself
// is kept, so place can use it again.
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
    // The body is pointed at the empty shape before the compound is freed, so it never holds a
    // dangling shape.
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

// Searches from the collider's own object upwards, so the nearest live body registered with this
// service wins.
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
  // A solid collider on a body must be in that body's list, while a trigger or a bodiless collider
  // needs its own object. Moving a solid from one body to another fails the test and places it
  // anew.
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
    // Without a shape the collider stays out of the simulation, and the next call tries to make
    // one again.
    s.attached = nullptr;
    return;
  }
  if (solid) {
    auto& bs = want->slot();
    bs.colliders.push_back(&c);
    // The body stays out until rebuild adds it back, so several colliders placed in a row need
    // just one rebuild.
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
  // Only triggers get here with a body, since its solids returned above. They are kinematic
  // because they follow the body, and are kept from sleeping.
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
    // The pose in the body's frame: for an unrotated body at (10, 0, 0), a collider at (10, 2, 0)
    // lands at (0, 2, 0).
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
    // Centred means within a millionth of a metre and practically unrotated. The outer abs on w
    // accepts -1 as well, since q and -q are the same rotation.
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
    // Bullet keeps one friction and one bounciness per body, so the first collider's values stand
    // for all of them.
    s.body->setFriction(s.colliders[0]->friction());
    s.body->setRestitution(s.colliders[0]->bounciness());
  }
  b.applySettings();
  s.body->setWorldTransform(toBt(bp, bq));
  // Bullet derives a kinematic body's velocity from the gap between these two transforms, so a
  // stale one would look like a sudden move.
  s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
  s.proxy.dynamic = !b.isKinematic();
  // Done before the body is added, because entering the broadphase can already create pairs.
  refresh(*s.body);
  if (b.isKinematic())
    world.addRigidBody(s.body.get(), group::Kinematic, group::KinematicMask);
  else
    world.addRigidBody(s.body.get(), group::Dynamic, group::All);
  s.inWorld = true;
  s.dirty = false;
  s.poseKey = chainKey(b.transform());
  // Depth counts the Transforms above the body: 0 at the root, 2 for a grandchild.
  int d = 0;
  for (Transform* t = b.transform().parent(); t; t = t->parent()) ++d;
  s.depth = d;
}

}  // namespace detail
}  // namespace eng
