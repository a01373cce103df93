// Heightfield collider for the levels' terrain: a grid of heights whose first sample sits at
// the object's position, spanning `size` in x and z. Scene files give the grid; ground
// checks and the navigation mesh build read it; sampleHeight answers "how high is the ground".
#pragma once

#include "engine/physics/collider.h"

namespace eng {

/// Terrain heightfield (static only; scale and rotation of its object are not applied).
class TerrainCollider final : public Collider {
 public:
  int countX = 2;              ///< samples along x (>= 2)
  int countZ = 2;              ///< samples along z (>= 2)
  Vec3 size{100, 10, 100};     ///< x and z extent in metres; y = height of a sample of 1
  std::vector<float> heights;  ///< countX * countZ samples, row by row along x, 0..1 (missing = 0)

  /// Call after changing the grid at run time.
  void terrainChanged() { shapeChanged(); }
  /// World height of the ground below (or above) a world point; clamped at the edges.
  float sampleHeight(Vec3 worldPoint) const;

  void collectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;
  Bounds localBounds() const override;
  Vec3 shapeOffset() const override;

  static void describe(Describe<TerrainCollider>& d);

 private:
  float sample(int x, int z) const;
  static constexpr int kMaxSamples = 4097;  ///< per side; larger grids are cut down
  int cx() const { return countX < 2 ? 2 : (countX > kMaxSamples ? kMaxSamples : countX); }
  int cz() const { return countZ < 2 ? 2 : (countZ > kMaxSamples ? kMaxSamples : countZ); }
};

}  // namespace eng
