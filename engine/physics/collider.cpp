/*
 * Holds what the collider shapes have in common: shared settings, registration with the World's
 * Physics, and geometry helpers. Enabling adds the collider to Physics, while disabling or
 * destroying takes it out. The setters store their value and go through shapeChanged, which marks
 * the slot dirty and queues the collider with Physics. The pose, triangle and bounds helpers work
 * from the object's current transform instead.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace eng {

bool Bounds::contains(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// The slot is constructed inside raw bytes of the collider, so the reserved size must be changed
// together with ColliderSlot.
static_assert(sizeof(detail::ColliderSlot) == detail::kColliderSlotSize && alignof(detail::ColliderSlot) <= 8);

Collider::Collider() {
  ::new (static_cast<void*>(slot_)) detail::ColliderSlot();
  // Engine colliders never take contact callbacks themselves: mark them so the contact
  // dispatch skips them from the first report on.
  Collision none;
  Component::onCollisionEnter(none);
  Component::onCollisionStay(none);
  Component::onCollisionExit(none);
  Component::onTriggerEnter(*this);
  Component::onTriggerStay(*this);
  Component::onTriggerExit(*this);
}

Collider::~Collider() {
  if (slot().physics) slot().physics->removeCollider(*this);
  // Both clean-up calls are reached through the slot, so it is destroyed last, and by hand because
  // placement new made it.
  if (slot().ignoring) slot().ignoring->forgetPairs(*this);
  slot().~ColliderSlot();
}

void Collider::onEnable() { Physics::of(world()).addCollider(*this); }

void Collider::onDisable() {
  if (slot().physics) slot().physics->removeCollider(*this);
}

void Collider::shapeChanged() {
  // Set even while no Physics holds the collider; only the queueing needs one.
  slot().shapeDirty = true;
  if (slot().physics) slot().physics->queue(*this);
}

void Collider::setIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  shapeChanged();
}

void Collider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void Collider::setFriction(float f) {
  friction_ = std::max(0.f, f);
  shapeChanged();
}

void Collider::setBounciness(float b) {
  bounciness_ = std::clamp(b, 0.f, 1.f);
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The stored body counts only while Physics has no changes pending; otherwise the search below
  // starts at this object and climbs its parents.
  if (slot().physics && !slot().physics->isDirty()) return slot().attached;
  // Not placed yet: the nearest body above that is (or will be) simulated counts.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().get<Rigidbody>(); rb && (rb->slot().physics || rb->isActiveAndEnabled())) return rb;
  return nullptr;
}

void Collider::shapePose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  rotation = t.rotation();
  // Scale acts in local axes before rotation: with no shape offset, centre (1,0,0), scale 2 and a
  // quarter turn about Z give an offset of (0,2,0).
  position = t.position() + rotation * (t.lossyScale() * (center_ + shapeOffset()));
}

void Collider::addTriangle(std::vector<Vec3>& v, std::vector<int>& idx, Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
  Vec3 n = glm::cross(b - a, c - a);
  // A normal that points toward the inside point is turned round by swapping two corners, so
  // callers may pass either winding.
  if (glm::dot(n, (a + b + c) / 3.f - inside) < 0) std::swap(b, c);
  int base = int(v.size());
  v.push_back(a);
  v.push_back(b);
  v.push_back(c);
  idx.push_back(base);
  idx.push_back(base + 1);
  idx.push_back(base + 2);
}

void Collider::addLocalBox(std::vector<Vec3>& v, std::vector<int>& idx, Vec3 lc, Vec3 ls) const {
  Mat4 m = transform().localToWorldMatrix();
  Vec3 p[8];
  // Bits 0, 1 and 2 of i choose the side in x, y and z: corner 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    p[i] = Vec3(m * Vec4(lc + Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * ls, 1));
  Vec3 inside = Vec3(m * Vec4(lc, 1));
  // Corners run round each face's edge, so the two triangles sharing the first and third corner
  // cover it.
  static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (auto& f : faces) {
    addTriangle(v, idx, p[f[0]], p[f[1]], p[f[2]], inside);
    addTriangle(v, idx, p[f[0]], p[f[2]], p[f[3]], inside);
  }
}

Bounds Collider::bounds() const {
  if (!isActiveAndEnabled()) return {transform().position(), Vec3(0)};
  Bounds lb = localBounds();
  Mat4 m = transform().localToWorldMatrix();
  // Starts inside out so the first corner sets both limits. A cube of size 2 turned 45 degrees
  // about Z gives about 2.83 x 2.83 x 2.
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int i = 0; i < 8; ++i) {
    Vec3 c = lb.center + Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * lb.size;
    Vec3 w = Vec3(m * Vec4(c, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::fromMinMax(lo, hi);
}

bool Collider::containsPoint(Vec3) const { return false; }

void Collider::describe(Describe<Collider>& d) {
  // Going through the setters keeps the clamping and the queueing for values set by reflection.
  d.property<bool>(
       "isTrigger", [](const Collider& c) { return c.isTrigger(); },
       [](Collider& c, const bool& v) { c.setIsTrigger(v); })
      .property<Vec3>(
          "center", [](const Collider& c) { return c.center(); }, [](Collider& c, const Vec3& v) { c.setCenter(v); })
      .property<float>(
          "friction", [](const Collider& c) { return c.friction(); },
          [](Collider& c, const float& v) { c.setFriction(v); })
      .property<float>(
          "bounciness", [](const Collider& c) { return c.bounciness(); },
          [](Collider& c, const float& v) { c.setBounciness(v); });
}

ENG_REGISTER(Collider);

}  // namespace eng
