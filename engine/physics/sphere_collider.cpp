/*
 * Answers world-space queries and builds the Bullet shape for a sphere, all from one local radius
 * and the centre kept by the base class. Queries multiply the radius by the largest absolute axis
 * of the lossy scale, and makeShape applies the same rule to the scale it is handed.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_internal.h"

namespace eng {

void SphereCollider::setRadius(float r) {
  // The sign is dropped: -2 is stored as 2.
  radius_ = std::abs(r);
  shapeChanged();
}

float SphereCollider::worldRadius() const {
  Vec3 s = glm::abs(transform().lossyScale());
  return radius_ * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
  // An inactive collider reports an empty box at the object's position, without the centre offset.
  if (!isActiveAndEnabled()) return {transform().position(), Vec3(0)};
  return {transform().transformPoint(center()), Vec3(2 * worldRadius())};
}

bool SphereCollider::containsPoint(Vec3 p) const {
  float r = worldRadius();
  Vec3 d = p - transform().transformPoint(center());
  // Squared lengths save a root; a point exactly on the surface counts as outside.
  return glm::dot(d, d) < r * r;
}

// For radius 1 the box has a side of 1.7.
void SphereCollider::collectTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  // The box inside the sphere and the box around it split the difference.
  addLocalBox(v, idx, center(), Vec3(2 * radius_ * 0.85f));
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) {
  Vec3 s = glm::abs(scale);
  // The floor of 1 mm keeps the shape from collapsing when the radius or the scale is zero.
  return std::make_unique<btSphereShape>(std::max(1e-3f, radius_ * std::max({s.x, s.y, s.z})));
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
  d.base<Collider>().property<float>(
      "radius", [](const SphereCollider& c) { return c.radius(); },
      [](SphereCollider& c, const float& v) { c.setRadius(v); });
}

ENG_REGISTER(SphereCollider);

}  // namespace eng
