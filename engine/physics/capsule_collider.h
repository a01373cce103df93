// Capsule collider: a cylinder with half-sphere ends along one local axis. The hero and
// walking enemies carry one; climbing and ground checks read its radius and height.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

/// Capsule along local X (0), Y (1) or Z (2).
class CapsuleCollider final : public Collider {
 public:
  /// Metres (> 0), scaled by the larger of the two cross axes.
  float radius() const { return radius_; }
  void setRadius(float r);
  /// Full height end to end, metres (at least 2 * radius counts), scaled along the axis.
  float height() const { return height_; }
  void setHeight(float h);
  /// 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void setDirection(int axis);

  bool containsPoint(Vec3 worldPoint) const override;
  void collectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  Bounds localBounds() const override;

  static void describe(Describe<CapsuleCollider>& d);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace eng
