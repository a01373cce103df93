// Primitive Bullet shapes shared between colliders of one size.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace eng {
namespace detail {

/// Bullet shapes shared by every collider with the same primitive geometry (boxes, spheres
/// and capsules of one size); other shapes stay with their collider.
class ShapeCache {
 public:
  std::shared_ptr<btCollisionShape> share(std::unique_ptr<btCollisionShape> shape);

 private:
  struct Key {
    int type;
    float a, b, c, margin;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, std::weak_ptr<btCollisionShape>, KeyHash> shapes_;
  size_t pruneAt_ = 64;
};

}  // namespace detail
}  // namespace eng
