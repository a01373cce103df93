/*
 * Lets colliders with equal geometry hold one Bullet shape between them. A caller builds a shape
 * and hands it over; share reads its type, size and margin into a key and returns the live shape
 * already filed under it, or files the new one. The map holds weak pointers, so a shape dies with
 * its last collider.
 */
#include "engine/physics/shape_cache.h"

#include <functional>

namespace eng {
namespace detail {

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
  // When a live twin exists the shape passed in is freed on return, so callers must use the
  // returned pointer.
  auto& entry = shapes_[k];
  if (auto live = entry.lock()) return live;
  std::shared_ptr<btCollisionShape> made(std::move(shape));
  entry = made;
  if (shapes_.size() > pruneAt_) {
    std::erase_if(shapes_, [](const auto& e) { return e.second.expired(); });
    // With 10 entries left after a sweep, the next waits until the map exceeds 84.
    pruneAt_ = 2 * shapes_.size() + 64;
  }
  return made;
}

}  // namespace detail
}  // namespace eng
