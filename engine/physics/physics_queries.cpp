// The scene queries of Physics: rays, sweeps and the overlap test, all filtered by layer
// mask and trigger flag, all ignoring what their start lies inside.
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

using detail::Proxy;

constexpr float kFarAway = 1e5f;  // metres: how far an "infinite" query reaches

Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

struct Filter {
  uint32_t mask;
  bool triggers;
  bool broad(const btBroadphaseProxy* p) const {
    Proxy* px = proxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
    if (!px) return false;
    if (px->collider) return accepts(*px->collider);
    return px->body && !px->body->slot().colliders.empty();
  }
  bool accepts(const Collider& c) const {
    if (c.isTrigger() && !triggers) return false;
    return (mask & (1u << (c.gameObject().layer & 31))) != 0;
  }
};

RaycastHit makeHit(Collider& c, Vec3 point, Vec3 normal, float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.collider = &c;
  h.rigidbody = c.attachedRigidbody();
  h.transform = h.rigidbody ? &h.rigidbody->transform() : &c.transform();
  return h;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  detail::PhysicsImpl* impl;
  Filter filter;
  Vec3 origin, dir;
  float length;
  std::vector<RaycastHit>* all = nullptr;
  /// An object the closest-hit walk passes over (a vehicle's own chassis).
  const btCollisionObject* skip = nullptr;
  /// Set for the nearest hit outside a branch: colliders on it or under it are passed over.
  const Transform* past = nullptr;
  RaycastHit best;
  bool found = false;
  // The nearest exact hit so far when it came from the closest-hit walk: turned into `best`
  // once at the end, so that passed-over candidates cost no lookups.
  Collider* fastCollider = nullptr;
  Vec3 fastNormal{0};
  float fastT = 0;

  bool needsCollision(btBroadphaseProxy* p) const override { return filter.broad(p); }
  bool passedOver(const Collider& c) const {
    if (!past) return false;
    const Transform& ct = c.transform();
    return &ct == past || ct.isChildOf(*past);
  }
  /// The nearest hit of a closest-hit walk (`found` set).
  RaycastHit nearest() const {
    return fastCollider ? makeHit(*fastCollider, origin + dir * fastT, fastNormal, fastT) : best;
  }
  /// Records a hit of raycastAll's: one per collider, the nearest.
  void record(const RaycastHit& h) {
    auto it = std::find_if(all->begin(), all->end(), [&](const RaycastHit& e) { return e.collider == h.collider; });
    if (it == all->end())
      all->push_back(h);
    else if (h.distance < it->distance)
      *it = h;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = impl->colliderAt(r.m_collisionObject, child);
    if (!c || !filter.accepts(*c)) return m_closestHitFraction;
    Vec3 n = normalInWorld ? fromBt(r.m_hitNormalLocal)
                           : fromBt(r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    float ln = glm::length(n);
    if (ln > 0) n /= ln;
    // Leaving a shape, or starting inside it, is not a hit.
    if (glm::dot(n, dir) > 0 || c->containsPoint(origin) || passedOver(*c)) return m_closestHitFraction;
    float t = r.m_hitFraction;
    RaycastHit h = makeHit(*c, origin + dir * (length * t), n, length * t);
    if (all) {
      record(h);
      return m_closestHitFraction;
    }
    if (t < m_closestHitFraction || !found) {
      best = h;
      fastCollider = nullptr;
      found = true;
      m_closestHitFraction = t;
      m_collisionObject = r.m_collisionObject;
    }
    return m_closestHitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  detail::PhysicsImpl* impl;
  Filter filter;
  Vec3 origin, dir;
  float length;
  RaycastHit best;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* p) const override { return filter.broad(p); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Touching at the very start means the shape began overlapping it: not a hit.
    if (r.m_hitFraction <= 1e-4f) return m_closestHitFraction;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = impl->colliderAt(r.m_hitCollisionObject, child);
    if (!c || !filter.accepts(*c)) return m_closestHitFraction;
    if (c->containsPoint(origin)) return m_closestHitFraction;
    Vec3 n = normalInWorld ? fromBt(r.m_hitNormalLocal)
                           : fromBt(r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    float ln = glm::length(n);
    if (ln > 0) n /= ln;
    float t = r.m_hitFraction;
    if (!found || t < m_closestHitFraction) {
      best = makeHit(*c, fromBt(r.m_hitPointLocal), n, length * t);
      found = true;
      m_closestHitFraction = t;
    }
    return m_closestHitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  detail::PhysicsImpl* impl;
  Filter filter;
  const btCollisionObject* query;
  std::vector<Collider*> out;

  bool needsCollision(btBroadphaseProxy* p) const override { return filter.broad(p); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0) return 0;
    bool first = w0->getCollisionObject() == query;
    const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = impl->colliderAt(other, first ? i1 : i0);
    if (c && filter.accepts(*c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return 0;
  }
};

// Ray walk over the broadphase trees with exact tests for the common primitive shapes
// (spheres, boxes and capsules, alone or as the parts of a compound); every other shape goes
// through Bullet's own per-object ray test. For the
// nearest hit, nodes are visited nearest first and skipped once they lie beyond the nearest hit
// so far; for every hit (raycastAll), every node the ray meets is visited.
struct FastRay {
  RayCallback* cb;
  btTransform from, to;
  __m128 start, inverse;  ///< the ray's origin and 1 / direction per axis (w lanes unused)

  float limit() const {
    if (!cb->found || cb->all) return cb->length;
    return cb->m_closestHitFraction * cb->length;
  }

  // Entry distance of the ray into a node's box, or false when it misses within `limit`:
  // the slab test on all three axes at once (a box's fourth lane is not read).
  bool enters(const btDbvtNode* n, float lim, float& t) const {
    __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(n->volume.Mins().m_floats), start), inverse);
    __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(n->volume.Maxs().m_floats), start), inverse);
    __m128 lo = _mm_min_ps(a, b), hi = _mm_max_ps(a, b);
    __m128 lox = _mm_max_ss(_mm_setzero_ps(), lo);
    __m128 loy = _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 1, 1, 1));
    __m128 loz = _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 2, 2, 2));
    __m128 hix = _mm_min_ss(_mm_set_ss(lim), hi);
    __m128 hiy = _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 1, 1, 1));
    __m128 hiz = _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 2, 2, 2));
    float t0 = _mm_cvtss_f32(_mm_max_ss(_mm_max_ss(lox, loy), loz));
    float t1 = _mm_cvtss_f32(_mm_min_ss(_mm_min_ss(hix, hiy), hiz));
    t = t0;
    return t0 <= t1;
  }

  /// Walks the ray of `cb` (origin, unit direction and length set) nearest node first.
  static void over(RayCallback& cb, detail::PhysicsImpl& impl) {
    FastRay walk;
    walk.cb = &cb;
    btVector3 a = toBt(cb.origin), b = toBt(cb.origin + cb.dir * cb.length);
    walk.from.setIdentity();
    walk.from.setOrigin(a);
    walk.to.setIdentity();
    walk.to.setOrigin(b);
    float inv[3];
    for (int i = 0; i < 3; ++i) inv[i] = cb.dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / cb.dir[i];
    walk.start = _mm_setr_ps(a.x(), a.y(), a.z(), 0);
    walk.inverse = _mm_setr_ps(inv[0], inv[1], inv[2], 0);
    walk.walk(impl);
  }

  void walk(detail::PhysicsImpl& impl) {
    auto& stack = impl.rayStack;
    stack.clear();
    float t;
    for (const btDbvt& tree : impl.broadphase.m_sets)
      if (tree.m_root && enters(tree.m_root, limit(), t)) stack.emplace_back(tree.m_root, t);
    if (stack.size() == 2 && stack[0].second < stack[1].second) std::swap(stack[0], stack[1]);
    while (!stack.empty()) {
      auto [n, tn] = stack.back();
      stack.pop_back();
      float lim = limit();
      if (tn > lim) continue;
      if (n->isleaf()) {
        process(static_cast<const btBroadphaseProxy*>(n->data));
        continue;
      }
      float ta, tb;
      bool ha = enters(n->childs[0], lim, ta), hb = enters(n->childs[1], lim, tb);
      if (ha && hb) {
        if (ta <= tb) {
          stack.emplace_back(n->childs[1], tb);
          stack.emplace_back(n->childs[0], ta);
        } else {
          stack.emplace_back(n->childs[0], ta);
          stack.emplace_back(n->childs[1], tb);
        }
      } else if (ha) {
        stack.emplace_back(n->childs[0], ta);
      } else if (hb) {
        stack.emplace_back(n->childs[1], tb);
      }
    }
  }

  // True when every collider of the object is `branch` or under it: the callback would refuse
  // all its hits, so its shapes are not tested.
  static bool wholly(const Transform& branch, const btCollisionObject* o) {
    auto inside = [&](const Collider& c) { return &c.transform() == &branch || c.transform().isChildOf(branch); };
    const Proxy* px = proxyOf(o);
    if (px->collider) return inside(*px->collider);
    for (const Collider* c : px->body->slot().colliders)
      if (!inside(*c)) return false;
    return true;
  }

  // True when no part of the compound could give a hit: each one is left out by the filter or
  // holds the ray's origin (the callback refuses hits on such parts).
  bool startsInsideEveryPart(const btCollisionObject* o, const btCompoundShape& shape) const {
    for (int i = 0; i < shape.getNumChildShapes(); ++i) {
      const Collider* c = cb->impl->colliderAt(o, i);
      if (c && cb->filter.accepts(*c) && !c->containsPoint(cb->origin)) return false;
    }
    return true;
  }

  enum class Exact { Unsupported, Miss, Hit };

  // The ray against one primitive shape posed at `w`: the distance along the ray where it
  // enters and the unit normal there. A ray that starts inside the shape misses it.
  Exact exactHit(const btCollisionShape& shape, const btTransform& w, float& t, Vec3& n) const {
    const Vec3 o = cb->origin, d = cb->dir;
    // Entering a ball of radius r at c (world space): false when it misses or starts inside.
    auto ball = [&](Vec3 c, float r, float& tb) {
      Vec3 m = o - c;
      float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
      if (cc <= 0) return false;  // starts inside
      float disc = b * b - cc;
      if (b > 0 || disc < 0) return false;
      tb = -b - std::sqrt(disc);
      return true;
    };
    switch (shape.getShapeType()) {
      case SPHERE_SHAPE_PROXYTYPE: {
        const Vec3 c = fromBt(w.getOrigin());
        if (!ball(c, static_cast<const btSphereShape&>(shape).getRadius(), t)) return Exact::Miss;
        n = glm::normalize(o - c + d * t);
        return Exact::Hit;
      }
      case BOX_SHAPE_PROXYTYPE: {
        Vec3 h = fromBt(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
        btTransform inv = w.inverse();
        Vec3 lo = fromBt(inv * toBt(o));
        Vec3 ld = fromBt(inv.getBasis() * toBt(d));
        float tmin = -1e30f, tmax = 1e30f;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
          if (std::abs(ld[i]) < 1e-12f) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return Exact::Miss;
            continue;
          }
          float t1 = (-h[i] - lo[i]) / ld[i], t2 = (h[i] - lo[i]) / ld[i];
          if (t1 > t2) std::swap(t1, t2);
          if (t1 > tmin) tmin = t1, axis = i;
          tmax = std::min(tmax, t2);
          if (tmin > tmax) return Exact::Miss;
        }
        if (tmin <= 0 || axis < 0) return Exact::Miss;  // starts inside, or behind
        t = tmin;
        Vec3 ln(0);
        ln[axis] = ld[axis] > 0 ? -1.f : 1.f;
        n = fromBt(w.getBasis() * toBt(ln));
        return Exact::Hit;
      }
      case CAPSULE_SHAPE_PROXYTYPE: {
        // A cylinder side between two balls: the ray enters the capsule where it first enters
        // one of the three (it starts inside the capsule when it starts inside any of them).
        const auto& cap = static_cast<const btCapsuleShape&>(shape);
        const int up = cap.getUpAxis();
        const float r = cap.getRadius(), hh = cap.getHalfHeight();
        const Vec3 axis = fromBt(w.getBasis().getColumn(up)), c = fromBt(w.getOrigin());
        const Vec3 m = o - c;
        const float mk = glm::dot(m, axis), dk = glm::dot(d, axis);
        const Vec3 mp = m - axis * mk, dp = d - axis * dk;  // across the axis
        const float qa = glm::dot(dp, dp), qb = glm::dot(mp, dp), qc = glm::dot(mp, mp) - r * r;
        if (qc <= 0 && std::abs(mk) <= hh) return Exact::Miss;  // starts inside the side
        bool hit = false;
        if (qa > 1e-12f && qc > 0) {
          const float disc = qb * qb - qa * qc;
          if (disc >= 0) {
            const float ts = (-qb - std::sqrt(disc)) / qa;
            if (ts > 0 && std::abs(mk + dk * ts) <= hh) {
              t = ts;
              n = (mp + dp * ts) / r;
              hit = true;
            }
          }
        }
        for (float side : {-1.f, 1.f}) {
          const Vec3 end = c + axis * (side * hh);
          if (glm::dot(o - end, o - end) <= r * r) return Exact::Miss;  // starts inside an end
          float te;
          if (ball(end, r, te) && (!hit || te < t)) {
            t = te;
            n = (o + d * te - end) / r;
            hit = true;
          }
        }
        if (!hit) return Exact::Miss;
        n = glm::normalize(n);
        return Exact::Hit;
      }
      default:
        return Exact::Unsupported;
    }
  }

  // Takes a hit at distance `t` on part `child` of `o` (-1: the object's own shape) when it is
  // the nearest so far, or every hit for raycastAll.
  void take(const btCollisionObject* o, int child, float t, Vec3 n) {
    if (t > cb->length) return;
    float f = t / cb->length;
    if (cb->found && !cb->all && f >= cb->m_closestHitFraction) return;
    // Only a hit nearer than the best so far pays for the collider and its layer.
    Collider* c = cb->impl->colliderAt(o, child);
    if (!c || !cb->filter.accepts(*c) || cb->passedOver(*c)) return;
    if (cb->all) {
      cb->record(makeHit(*c, cb->origin + cb->dir * t, n, t));
      return;
    }
    cb->fastCollider = c;
    cb->fastNormal = n;
    cb->fastT = t;
    cb->found = true;
    cb->m_closestHitFraction = f;
    cb->m_collisionObject = o;
  }

  // A compound whose parts are all primitives is tested part by part with the exact tests.
  static bool primitiveParts(const btCompoundShape& shape) {
    for (int i = 0; i < shape.getNumChildShapes(); ++i) {
      const int type = shape.getChildShape(i)->getShapeType();
      if (type != SPHERE_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
        return false;
    }
    return true;
  }

  void process(const btBroadphaseProxy* proxy) {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o == cb->skip) return;
    int flags = o->getUserIndex();
    if (flags < 0) return;
    if (flags & detail::flag::NoShape) return;
    if ((flags & detail::flag::Trigger) && !cb->filter.triggers) return;
    if (cb->past && wholly(*cb->past, o)) return;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& w = o->getWorldTransform();
    float t;
    Vec3 n;
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto& compound = *static_cast<const btCompoundShape*>(shape);
      if (primitiveParts(compound)) {
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
          if (exactHit(*compound.getChildShape(i), w * compound.getChildTransform(i), t, n) == Exact::Hit)
            take(o, i, t, n);
        return;
      }
    } else {
      const Exact e = exactHit(*shape, w, t, n);
      if (e == Exact::Hit) take(o, -1, t, n);
      if (e != Exact::Unsupported) return;
    }
    if (!cb->filter.broad(proxy)) return;
    // A ray cast from inside a body (an aircraft looking ahead) can report none of the parts
    // it starts in: those are not tested at all when it starts inside every part.
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
        startsInsideEveryPart(o, *static_cast<const btCompoundShape*>(shape)))
      return;
    btCollisionWorld::rayTestSingle(from, to, o, shape, w, *cb);
  }
};

bool unitDirection(Vec3 d, Vec3& out) {
  float l = glm::length(d);
  if (!(l > 1e-9f)) return false;
  out = d / l;
  return true;
}

float reach(float maxDistance) { return std::min(std::max(0.f, maxDistance), kFarAway); }

// Sets up a ray query; false when there is no ray to cast (no direction or no length).
bool setUp(RayCallback& cb, detail::PhysicsImpl* impl, Vec3 origin, Vec3 direction, float maxDistance,
           uint32_t layerMask, QueryTriggers triggers) {
  if (!unitDirection(direction, cb.dir)) return false;
  cb.impl = impl;
  cb.filter = {layerMask, triggers == QueryTriggers::Collide};
  cb.origin = origin;
  cb.length = reach(maxDistance);
  return cb.length > 0;
}

}  // namespace

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  sync();
  RayCallback cb;
  if (!setUp(cb, impl_.get(), origin, direction, maxDistance, layerMask, triggers)) return false;
  FastRay::over(cb, *impl_);
  if (!cb.found) return false;
  hit = cb.nearest();
  return true;
}

const btCollisionObject* detail::castWheelRay(PhysicsImpl& impl, const btVector3& from, const btVector3& to,
                                              uint32_t layerMask, const btCollisionObject* chassis, float& fraction,
                                              btVector3& normal) {
  RayCallback cb;
  const Vec3 a = fromBt(from), ray = fromBt(to) - a;
  if (!setUp(cb, &impl, a, ray, glm::length(ray), layerMask, QueryTriggers::Ignore)) return nullptr;
  cb.skip = chassis;
  FastRay::over(cb, impl);
  if (!cb.found) return nullptr;
  fraction = cb.m_closestHitFraction;
  normal = toBt(cb.nearest().normal);
  return cb.m_collisionObject;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  RaycastHit h;
  return raycast(origin, direction, h, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
  sync();
  std::vector<RaycastHit> out;
  RayCallback cb;
  cb.all = &out;
  if (!setUp(cb, impl_.get(), origin, direction, maxDistance, layerMask, triggers)) return out;
  FastRay::over(cb, *impl_);
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool Physics::raycastPast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, const Transform& own,
                          uint32_t layerMask, QueryTriggers triggers) {
  sync();
  RayCallback cb;
  cb.past = &own;
  if (!setUp(cb, impl_.get(), origin, direction, maxDistance, layerMask, triggers)) return false;
  FastRay::over(cb, *impl_);
  if (!cb.found) return false;
  hit = cb.nearest();
  return true;
}

bool Physics::linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
  return raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
}

bool Physics::linecast(Vec3 start, Vec3 end, uint32_t layerMask, QueryTriggers triggers) {
  RaycastHit h;
  return linecast(start, end, h, layerMask, triggers);
}

namespace {
bool sweep(detail::PhysicsImpl& impl, const btConvexShape& shape, Quat rotation, Vec3 origin, Vec3 direction,
           RaycastHit& hit, float maxDistance, uint32_t mask, QueryTriggers triggers) {
  SweepCallback cb;
  if (!unitDirection(direction, cb.dir)) return false;
  cb.impl = &impl;
  cb.filter = {mask, triggers == QueryTriggers::Collide};
  cb.origin = origin;
  cb.length = reach(maxDistance);
  if (cb.length <= 0) return false;
  impl.world.convexSweepTest(&shape, toBt(origin, rotation), toBt(origin + cb.dir * cb.length, rotation), cb);
  if (!cb.found) return false;
  hit = cb.best;
  return true;
}
}  // namespace

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggers triggers) {
  sync();
  btSphereShape shape(std::max(1e-3f, radius));
  return sweep(*impl_, shape, Quat(1, 0, 0, 0), origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                          uint32_t layerMask, QueryTriggers triggers) {
  Vec3 axis = point2 - point1;
  float len = glm::length(axis);
  if (len < 1e-5f) return sphereCast(point1, radius, direction, hit, maxDistance, layerMask, triggers);
  sync();
  btCapsuleShape shape(std::max(1e-3f, radius), len);
  Quat q = fromToRotation(Vec3(0, 1, 0), axis / len);
  return sweep(*impl_, shape, q, (point1 + point2) * 0.5f, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, uint32_t layerMask, QueryTriggers triggers) {
  sync();
  btSphereShape shape(std::max(1e-3f, radius));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(toBt(center, Quat(1, 0, 0, 0)));
  OverlapCallback cb;
  cb.impl = impl_.get();
  cb.filter = {layerMask, triggers == QueryTriggers::Collide};
  cb.query = &probe;
  impl_->world.contactTest(&probe, cb);
  return std::move(cb.out);
}

}  // namespace eng
