// Box-shaped collider: a size around the centre, in the object's local axes. Scene files and
// game code add it to walls, crates, water volumes and vehicles.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

/// Oriented box collider.
class BoxCollider final : public Collider {
 public:
  /// Full size per local axis, metres (> 0); scaled by the object's scale.
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

  bool containsPoint(Vec3 worldPoint) const override;
  void collectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  Bounds localBounds() const override { return {center(), size_}; }

  static void describe(Describe<BoxCollider>& d);

 private:
  Vec3 size_{1};
};

}  // namespace eng
