// Contact and trigger callbacks of the physics step: which pairs touch after a step, and the
// enter, stay and exit calls to the components of both objects.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace eng {

using detail::Proxy;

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
  auto* c = fastCast<Collider>(Object::lookup(id));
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

namespace detail {

bool PhysicsImpl::anyListener() {
  // Redone when the simulated objects changed (sync) or one of them gained or lost a component;
  // skip marks only ever get added, so otherwise no answer below can have changed.
  if (censusValid && censusChanges == GameObject::watchedComponentChanges()) return listening;
  // Every object behind the simulated ones is watched, so the answer is redone when it changes.
  listening = false;
  auto add = [&](GameObject& go) {
    go.watchComponents();
    if (!listening && (listens(go, false) || listens(go, true))) listening = true;
  };
  for (BodySlot* s : live) {
    add(s->owner()->gameObject());
    for (Collider* c : s->colliders)
      if (&c->gameObject() != &s->owner()->gameObject()) add(c->gameObject());
  }
  for (Collider* c : loose) {
    add(c->gameObject());
    if (Rigidbody* rb = c->slot().attached; rb && &rb->gameObject() != &c->gameObject()) add(rb->gameObject());
  }
  censusValid = true;
  censusChanges = GameObject::watchedComponentChanges();
  return listening;
}

}  // namespace detail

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
  std::sort(gone.begin(), gone.end(),
            [](const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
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
          auto* comp = fastCast<Component>(Object::lookup(id));
          other = liveCollider(side ? e.a : e.b, this);
          if (!comp || comp->isDestroyed() || !other) continue;
          if (e.kind == Enter)
            comp->onTriggerEnter(*other);
          else if (e.kind == Stay)
            comp->onTriggerStay(*other);
          else
            comp->onTriggerExit(*other);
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
        auto* comp = fastCast<Component>(Object::lookup(id));
        if (!comp || comp->isDestroyed() || !liveCollider(side ? e.a : e.b, this)) continue;
        if (e.kind == Enter)
          comp->onCollisionEnter(col);
        else if (e.kind == Stay)
          comp->onCollisionStay(col);
        else
          comp->onCollisionExit(col);
      }
    }
  }
}

}  // namespace eng
