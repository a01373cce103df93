/*
 * Keeps a Bullet world in step with the scene's Transforms, and keeps the layer matrix and the
 * list of collider pairs that ignore each other. Registering or changing a component only marks
 * work: colliders go into toPlace_, bodies get a dirty flag, and sync() later places, rebuilds and
 * refills the live and loose lists. A fixed step runs sync, syncPoses (Transforms into Bullet),
 * the vehicles and joints, Bullet itself, writeBack (Bullet into Transforms) and then contact
 * reports, in that order. Version sums stored as poseKey tell a move made by game code from one
 * the simulation made.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"

namespace eng {
namespace detail {

// Sums version + 1 over t and its ancestors, leaving out `stop`, so a change of version anywhere
// on the chain shows in one number. An object at version 3 under a parent at version 0 gives 4 + 1
// = 5; without the + 1 that parent would add nothing, and gaining or losing it would go unseen.
uint64_t chainKey(const Transform& t, const Transform* stop) {
  uint64_t k = 0;
  for (const Transform* n = &t; n && n != stop; n = n->parent()) k += n->version() + 1;
  return k;
}

// One shared instance that lives as long as the program, so a body can point at it without owning
// it.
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
  // The layer is stored plus one, so zero in these bits means no layer: layer 0 is stored as 1,
  // layer 31 as 32.
  if (p.layer >= 0) f |= (p.layer + 1) << flag::LayerShift;
  return f;
}

}  // namespace detail

using detail::Proxy;

Physics::Physics(World& world) : world_(world), impl_(std::make_unique<detail::PhysicsImpl>(this)) {
  for (auto& m : collides_) m = AllLayers;
  impl_->world.setGravity(toBt(gravity_));
}

Physics::~Physics() {
  // Ignored pairs may name colliders that are not registered here, as removeCollider leaves the
  // pairs alone. Their slots still point back to this module, so they are reached through
  // partners_ and not colliders_.
  for (auto& [c, others] : partners_) {
    c->slot().ignoreCount = 0;
    c->slot().ignoring = nullptr;
  }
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
  for (Joint* j : joints_) j->physicsGone();
  for (Rigidbody* b : bodies_) {
    auto& s = b->slot();
    // The world holds a raw pointer, so the body leaves it before being freed, and the compound
    // shape the body may use is freed after the body.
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
  // Bullet's own setGravity passes over sleeping bodies; this loop reaches each registered body,
  // asleep or not.
  for (Rigidbody* b : bodies_) b->applySettings();
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    logError("Physics.ignoreLayerCollision: layers must be 0-31, got " + std::to_string(a) + " and " +
             std::to_string(b));
    return;
  }
  if (ignore) {
    // Both rows change, which keeps the matrix symmetric: for layers 2 and 5, row 2 loses bit 5
    // and row 5 loses bit 2. getIgnoreLayerCollision reads one row only and relies on this.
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

// everythingCollides_ holds only while no pair is ignored and all layer masks are full; syncPoses
// then skips the layer check on each object. Call this after any change to collides_ or ignored_.
void Physics::filterChanged() {
  everythingCollides_ = ignored_.empty();
  for (uint32_t m : collides_) everythingCollides_ &= m == AllLayers;
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !(collides_[a] & (1u << b));
}

// Returns true only when the stored state changed. The smaller id goes first, so ids 9 and 4 give
// {4, 9} whichever way round the colliders come. ignored_, partners_ and both ignoreCount values
// change together here; calling filterChanged is left to the caller.
bool Physics::setIgnored(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return false;  // a collider never meets itself
  ObjectId x = a.id(), y = b.id();
  if (x > y) std::swap(x, y);
  if (ignore) {
    if (!ignored_.insert({x, y}).second) return false;
    for (auto [c, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
      partners_[c].push_back(other);
      c->slot().ignoreCount++;
      c->slot().ignoring = this;
    }
    return true;
  }
  if (!ignored_.erase({x, y})) return false;
  unlinkPartner(a, b);
  unlinkPartner(b, a);
  return true;
}

// Removes one direction only, so callers undo a pair with two calls or clear the other side
// themselves. The last entry fills the gap, so a list's order means nothing.
void Physics::unlinkPartner(Collider& c, Collider& other) {
  if (auto it = partners_.find(&c); it != partners_.end()) {
    auto& list = it->second;
    if (auto at = std::find(list.begin(), list.end(), &other); at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
    if (list.empty()) partners_.erase(it);
  }
  auto& s = c.slot();
  if (s.ignoreCount > 0 && --s.ignoreCount == 0) s.ignoring = nullptr;
}

void Physics::forgetPairs(Collider& c) {
  auto it = partners_.find(&c);
  std::vector<Collider*> others;
  if (it != partners_.end()) {
    // The list is moved out and its entry erased first, because unlinkPartner edits partners_
    // while the loop below runs.
    others = std::move(it->second);
    partners_.erase(it);
  }
  for (Collider* o : others) {
    ObjectId x = c.id(), y = o->id();
    if (x > y) std::swap(x, y);
    ignored_.erase({x, y});
    unlinkPartner(*o, c);
  }
  c.slot().ignoreCount = 0;
  c.slot().ignoring = nullptr;
  filterChanged();
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (ignore) {
    setIgnored(a, b, true);
    filterChanged();
    impl_->dropUnwantedPairs();
  } else if (setIgnored(a, b, false)) {
    filterChanged();
    if (auto* r = a.attachedRigidbody()) r->wakeUp();
    if (auto* r = b.attachedRigidbody()) r->wakeUp();
  }
}

void Physics::ignoreCollisions(std::span<Collider* const> a, std::span<Collider* const> b, bool ignore) {
  if (a.empty() || b.empty()) return;
  bool changed = false;
  // setIgnored does the work and so stands first in the test. Its result matters only when
  // collisions are being allowed again: just the bodies of pairs that really were ignored are
  // woken. A collider found in both sets is passed over against itself.
  for (Collider* x : a)
    for (Collider* y : b)
      if (setIgnored(*x, *y, ignore) && !ignore) {
        changed = true;
        if (auto* r = x->attachedRigidbody()) r->wakeUp();
        if (auto* r = y->attachedRigidbody()) r->wakeUp();
      }
  if (ignore) {
    // One refresh of the flags and one walk over the pair cache for the whole set.
    filterChanged();
    impl_->dropUnwantedPairs();
  } else if (changed) {
    filterChanged();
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
  // The exit callbacks are the last of each group called below, so they stand for the whole group.
  // A Transform first marked for a body (`any` null) still gets its trigger callbacks marked when
  // a collider arrives.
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
  // A collider already registered, with this module or another, is left as it is.
  if (s.physics) return;
  s.physics = this;
  s.shapeDirty = true;
  colliders_.push_back(&c);
  markTransform(c.transform(), &c);
  queue(c);
}

// The queued flag keeps a collider in toPlace_ at most once. Colliders not registered here are not
// listed, though dirty_ is set all the same.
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
  // A pointer left in toPlace_ would be followed by the next sync, even after the collider was
  // freed.
  if (s.queued) toPlace_.erase(std::remove(toPlace_.begin(), toPlace_.end(), &c), toPlace_.end());
  s.queued = false;
  s.physics = nullptr;
  dirty_ = true;
}

void Physics::addBody(Rigidbody& b) {
  auto& s = b.slot();
  if (s.physics) return;
  s.physics = this;
  // The body starts with the empty shape and no inertia, outside the world; the dirty flag set
  // below makes sync rebuild it from its colliders. It has no motion state, as syncPoses and
  // writeBack copy the poses themselves.
  btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, &detail::emptyShape(), btVector3(0, 0, 0));
  s.body = std::unique_ptr<btRigidBody, detail::PooledBody>(detail::bodyPool().make(info));
  s.transform = &b.transform();
  s.proxy = Proxy{};
  s.proxy.body = &b;
  // Bullet keeps this address, so the slot must not move while the body exists.
  s.body->setUserPointer(&s.proxy);
  s.body->setSleepingThresholds(0.1f, 0.1f);
  // Gyroscopic torque is invisible at game speeds and costs a solve per body per step.
  s.body->setFlags(s.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  s.body->setWorldTransform(toBt(b.transform().position(), b.transform().rotation()));
  s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
  b.applySettings();
  // removeBody stores the velocities here, so a body taken out and added again goes on with the
  // motion it had.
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
  // A constraint on the body leaves the world before the body does.
  for (Joint* j : joints_) j->bodyGone(b);
  if (s.inWorld) impl_->world.removeRigidBody(s.body.get());
  s.inWorld = false;
  // These colliders were part of the body's compound. With their links cut they are queued, and
  // the next sync places them afresh.
  for (Collider* c : s.colliders) {
    c->slot().body = nullptr;
    c->slot().attached = nullptr;
    queue(*c);
  }
  for (Collider* c : s.triggers) {
    c->slot().attached = nullptr;
    // A trigger has a collision object of its own, whose proxy names the body too, so both links
    // are cleared.
    c->slot().object->proxy.attached = nullptr;
    queue(*c);
  }
  s.colliders.clear();
  s.triggers.clear();
  // Read before the reset below frees the body that holds them.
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

// Adding a vehicle twice lists it once, so its prepareStep runs once per step; addJoint works the
// same way.
void Physics::addVehicle(VehicleController& v) {
  if (std::find(vehicles_.begin(), vehicles_.end(), &v) == vehicles_.end()) vehicles_.push_back(&v);
}

void Physics::removeVehicle(VehicleController& v) {
  vehicles_.erase(std::remove(vehicles_.begin(), vehicles_.end(), &v), vehicles_.end());
}

void Physics::addJoint(Joint& j) {
  if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}

void Physics::removeJoint(Joint& j) { joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end()); }

void Physics::sync() {
  if (!dirty_) return;
  dirty_ = false;
  // Only colliders whose shape, flags or owner may have changed are placed again.
  std::vector<Collider*> list;
  // dirty_, the list and the queued flags are all cleared before any collider is placed, so one
  // queued again during placement enters the new toPlace_ and is not lost.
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
    // Lower depths come first, and live keeps this order. In writeBack a body's key includes the
    // versions of its ancestors, so an ancestor body has to be written before it, or the stored
    // key would be out of date at once.
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](Rigidbody* a, Rigidbody* b) { return a->slot().depth < b->slot().depth; });
    bodiesSorted_ = true;
  }
  auto& im = *impl_;
  // live and loose hold raw pointers and are refilled only here. Whatever adds or removes a body
  // or collider must set dirty_, and sync must run before the lists are walked again.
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
  // Finite positions are refused as well once any axis reaches 1e7 metres either way.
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
    // Only the low five bits of a layer count, so layer 33 is compared as 1.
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
    // An unchanged ownVersion with a changed key means that an ancestor moved. With the body at
    // version 4 and its parent at 2 the key is 5 + 3 = 8; the parent going to 3 makes it 9 while
    // ownVersion is still 4.
    if (key != s.poseKey && !s.kinematic && t.version() == s.ownVersion && t.parent() && s.body->isActive()) {
      // Only a parent moved: the simulated body stays where the simulation has it, and its
      // Transform is written back under the parent's new place (a ragdoll's limbs under the
      // robot that follows them), instead of being carried along.
      const btTransform& bt = s.body->getWorldTransform();
      t.setPosition(fromBt(bt.getOrigin()));
      t.setRotation(fromBt(bt.getRotation()));
      s.ownVersion = t.version();
      s.poseKey = detail::chainKey(t);
      // With the keys equal again, the block below does not take this write for a move by game
      // code.
      key = s.poseKey;
    }
    if (key != s.poseKey) {
      // Stored before the pose is checked, so a bad pose is logged once and not on every step.
      s.poseKey = key;
      s.ownVersion = t.version();
      const Vec3 p = t.position();
      const Quat q = t.rotation();
      if (!finitePose(p, q)) {
        logError("Physics: '" + s.owner()->gameObject().name +
                 "' was moved to a position that is not a number; the body stays where it was");
        continue;
      }
      btTransform bt = toBt(p, q);
      s.body->setWorldTransform(bt);
      // Bullet works out a kinematic body's velocity from the gap between its interpolation and
      // world transforms, so that gap is kept. A dynamic body is simply put in its new place, and
      // setting both transforms closes the gap.
      if (!s.kinematic) {
        s.body->setInterpolationWorldTransform(bt);
        s.body->activate(true);
      }
      // Scale is built into the shape, so a new scale needs a new shape; queueing sets dirty_, and
      // the sync at the end of this method makes it before the step.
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
      // The sum stops below the body's Transform, so moving the body alone does not count as a
      // collider moving within it.
      uint64_t rel = detail::chainKey(c->transform(), &t);
      if (rel == c->slot().poseKey) continue;
      c->slot().poseKey = rel;
      Vec3 p;
      Quat q;
      c->shapePose(p, q);
      Quat inv = glm::inverse(t.rotation());
      // The world pose is turned into the body's space: with an unrotated body at (10, 0, 0), a
      // collider at (12, 1, 0) lands at (2, 1, 0). Compound children must stay in the order of
      // s.colliders, since i indexes both.
      s.compound->updateChildTransform(int(i), toBt(inv * (p - t.position()), glm::normalize(inv * q)));
      s.body->activate(true);
    }
  }
  for (Collider* c : im.loose) {
    auto& s = c->slot();
    if (!everythingCollides_) refreshLayer(*s.object);
    uint64_t key = detail::chainKey(c->transform());
    // A trigger carried by a body goes on even with an equal key, because writeBack moves it and
    // stores its key without calling placeAabb.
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
      // writeBack uses this list to put the object back to sleep after the step.
      im.waking.push_back(c);
    }
    s.poseKey = key;
    Vec3 p;
    Quat q;
    c->shapePose(p, q);
    s.object->setWorldTransform(toBt(p, q));
    w.placeAabb(*s.object);
  }
  // Runs after both loops because sync refills the lists they walk.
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
    // Stored after the writes, which change the versions; otherwise the next syncPoses would see
    // the step's own motion as a move by game code. Sleeping bodies keep their Transform but have
    // their key stored too.
    s.poseKey = detail::chainKey(t);
    s.ownVersion = t.version();
  }
  for (Collider* c : im.loose) {
    auto& s = c->slot();
    // Only triggers carried by a body need this: their Transforms may have just moved with it,
    // while static colliders were placed in syncPoses.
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
  // Vehicles and joints come after both syncs: a joint is made only between bodies already in the
  // world, and its frames are taken from their current poses.
  for (VehicleController* v : vehicles_) v->prepareStep();
  for (Joint* j : joints_) j->prepareStep();
  // Contacts are only gathered when someone may hear of them, or a pair is still tracked.
  bool reporting = !pairs_.empty() || impl_->anyListener();
  // Bullet runs no step at all for a step of (nearly) zero; then drag is applied here.
  bool bulletSteps = !btFuzzyZero(dt);
  if (reporting || !bulletSteps)
    for (detail::BodySlot* sp : impl_->live) {
      auto& s = *sp;
      // Taken before the step, as solving contacts changes the velocity.
      if (reporting) s.preStepVelocity = fromBt(s.body->getLinearVelocity());
      if (!bulletSteps && !s.kinematic && s.body->isActive()) detail::applyDrag(*s.body, dt);
    }
  // With zero substeps Bullet takes dt as one step of that length, without saving up time or
  // interpolating.
  impl_->world.stepSimulation(dt, 0);
  ++stepCount_;
  writeBack();
  // Comes after writeBack, so callbacks find Transforms at their poses after the step.
  if (reporting) reportContacts();
}

}  // namespace eng
