/*
 * Turns a radius, a height and an axis into a capsule for Bullet, for point tests and for the
 * navigation mesh. The point test and makeShape both take their sizes from scaledParts, so they
 * agree under uneven scale, while localBounds stays unscaled. The setters bring a value into range
 * and then mark the shape for rebuilding.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_internal.h"

namespace eng {
namespace {
// The height never drops below two radii. Radius 0.5, height 2 along Y at scale (3, 1, 1) give sr
// 1.5 and sh max(3, 2) = 3, which is a sphere.
void scaledParts(Vec3 scale, int axis, float r, float h, float& sr, float& sh) {
  Vec3 s = glm::abs(scale);
  float a = s[axis], b = s[(axis + 1) % 3], c = s[(axis + 2) % 3];
  sr = std::max(1e-3f, r * std::max(b, c));
  sh = std::max(2 * sr, h * a);
}
}  // namespace

void CapsuleCollider::setRadius(float r) {
  radius_ = std::abs(r);
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = std::abs(h);
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

Bounds CapsuleCollider::localBounds() const {
  Vec3 s(2 * radius_);
  s[direction_] = std::max(height_, 2 * radius_);
  return {center(), s};
}

bool CapsuleCollider::containsPoint(Vec3 p) const {
  float r, h;
  scaledParts(transform().lossyScale(), direction_, radius_, height_, r, h);
  Vec3 axis(0);
  axis[direction_] = 1;
  Vec3 c;
  Quat q;
  shapePose(c, q);
  Vec3 ax = q * axis;
  // Half the segment between the cap centres; scaledParts keeps h at 2 * r or more, so the clamp
  // bounds stay in order.
  float half = h * 0.5f - r;
  float t = std::clamp(glm::dot(p - c, ax), -half, half);
  Vec3 d = p - (c + ax * t);
  return glm::dot(d, d) < r * r;
}

void CapsuleCollider::collectTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  Vec3 s = localBounds().size;
  for (int i = 0; i < 3; ++i)
    if (i != direction_) s[i] *= 0.85f;
  addLocalBox(v, idx, center(), s);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) {
  float r, h;
  scaledParts(scale, direction_, radius_, height_, r, h);
  // Bullet's capsule height leaves out the caps: r 0.5 and h 2 give 1.
  float cyl = std::max(0.f, h - 2 * r);
  if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
  if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
  return std::make_unique<btCapsuleShape>(r, cyl);
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
  d.base<Collider>()
      .property<float>(
          "radius", [](const CapsuleCollider& c) { return c.radius(); },
          [](CapsuleCollider& c, const float& v) { c.setRadius(v); })
      .property<float>(
          "height", [](const CapsuleCollider& c) { return c.height(); },
          [](CapsuleCollider& c, const float& v) { c.setHeight(v); })
      .property<int>(
          "direction", [](const CapsuleCollider& c) { return c.direction(); },
          [](CapsuleCollider& c, const int& v) { c.setDirection(v); });
}

ENG_REGISTER(CapsuleCollider);

}  // namespace eng
