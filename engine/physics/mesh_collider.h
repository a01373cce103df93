// Triangle-mesh collider for static level geometry (ramps, rocks, buildings). Under a
// Rigidbody, or with `convex` set, it becomes the convex hull of its vertices. Scene files
// give the vertices and triangles; bad indices are reported and skipped.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

/// Mesh collider from local-space vertices and index triples.
class MeshCollider final : public Collider {
 public:
  std::vector<Vec3> vertices;  ///< local space, metres
  std::vector<int> triangles;  ///< three vertex indices per triangle
  bool convex = false;         ///< use the convex hull (always so on a body)

  /// Call after changing vertices or triangles at run time.
  void meshChanged() { shapeChanged(); }

  void collectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  Bounds localBounds() const override;

  static void describe(Describe<MeshCollider>& d);
};

}  // namespace eng
