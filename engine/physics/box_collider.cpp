/*
 * Keeps one non-negative full size and derives the point test, the navigation triangles and the
 * Bullet shape from it.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_internal.h"

namespace eng {

void BoxCollider::setSize(Vec3 s) {
  size_ = glm::abs(s);
  shapeChanged();
}

// The strict comparison leaves points on a face outside, so a size with a zero axis contains
// nothing.
bool BoxCollider::containsPoint(Vec3 p) const {
  Vec3 l = transform().inverseTransformPoint(p) - center();
  Vec3 h = size_ * 0.5f;
  return std::abs(l.x) < h.x && std::abs(l.y) < h.y && std::abs(l.z) < h.z;
}

void BoxCollider::collectTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  addLocalBox(v, idx, center(), size_);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) {
  // Each half extent is at least 1 mm: size (4, 0, 4) at scale 1 gives (2, 0.001, 2).
  Vec3 h = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-3f));
  return std::make_unique<btBoxShape>(toBt(h));
}

void BoxCollider::describe(Describe<BoxCollider>& d) {
  d.base<Collider>().property<Vec3>(
      "size", [](const BoxCollider& c) { return c.size(); }, [](BoxCollider& c, const Vec3& v) { c.setSize(v); });
}

ENG_REGISTER(BoxCollider);

}  // namespace eng
