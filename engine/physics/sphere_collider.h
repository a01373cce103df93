// Sphere-shaped collider around the centre. Scene files and game code add it to balls,
// projectiles, pickups and trigger zones.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

/// Sphere collider; a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
 public:
  /// Metres (> 0), scaled by the largest axis of the object's scale.
  float radius() const { return radius_; }
  void setRadius(float r);

  Bounds bounds() const override;
  bool containsPoint(Vec3 worldPoint) const override;
  void collectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  Bounds localBounds() const override { return {center(), Vec3(2 * radius_)}; }

  static void describe(Describe<SphereCollider>& d);

 private:
  float worldRadius() const;
  float radius_ = 0.5f;
};

}  // namespace eng
