// A large ground plane drawn in tiles, each with only the lamps that reach it. A level's
// ground is one plane two hundred metres across under every lamp of the view, and it covers
// most of the screen: drawn whole it would loop over all those lamps at every pixel. The
// tiles are the plane's own surface cut into a grid (same positions, so its texture lies as
// before), and neighbouring tiles that carry the same lamps are drawn together.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/primitive_mesh.h"

namespace eng {

/// The Plane primitive (10 x 10 units, facing +y) as a grid of tiles.
class GroundTiles {
 public:
  static constexpr int kSide = 8;  ///< tiles along each edge

  /// One draw: `count` indices from index `first` of mesh(), lit by `lamps` (InstanceLights).
  struct Run {
    uint32_t first = 0, count = 0;
    Vec2 lamps;
  };

  /// The tiled plane: tiles in rows along +x, then along +z, two triangles each.
  static const PrimitiveMesh& mesh();
  /// The draws for the plane placed by `model` under `lamps` (xyz position, w range; `count`
  /// of them): the tiles in order, a new run where the lamps that reach a tile change.
  static std::vector<Run> runs(const Mat4& model, const Vec4* lamps, int count);
};

}  // namespace eng
