/*
 * Cuts the ground plane into a grid and groups its tiles into draws by the lamps that reach them.
 * The mesh is built once in model space, while the runs are worked out afresh from the model
 * matrix and lamps. Both walk the tiles in the same order, so a tile's number alone gives its
 * index range.
 */
#include "engine/platform/ground_tiles.h"

#include <algorithm>

#include "engine/platform/instance_lights.h"

namespace eng {

namespace {
constexpr float kHalf = 5;  // the Plane primitive's half size
constexpr float kTile = 2 * kHalf / float(GroundTiles::kSide);

Vec3 tileCentre(int i, int j) { return {-kHalf + (float(i) + 0.5f) * kTile, 0, -kHalf + (float(j) + 0.5f) * kTile}; }
}  // namespace

const PrimitiveMesh& GroundTiles::mesh() {
  static const PrimitiveMesh m = [] {
    PrimitiveMesh out;
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) {
        const Vec3 c = tileCentre(i, j), h(kTile * 0.5f, 0, kTile * 0.5f);
        const auto base = uint32_t(out.vertices.size());
        for (Vec3 p : {c + Vec3(-h.x, 0, -h.z), c + Vec3(h.x, 0, -h.z), c + Vec3(h.x, 0, h.z), c + Vec3(-h.x, 0, h.z)})
          out.vertices.push_back({p, {0, 1, 0}});
        // Wound as the whole plane's two triangles are: up-facing once the view flips.
        for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) out.indices.push_back(base + k);
      }
    return out;
  }();
  return m;
}

std::vector<GroundTiles::Run> GroundTiles::runs(const Mat4& model, const Vec4* lamps, int count) {
  // The largest axis scale keeps the sphere around a tile when the scaling is uneven: at scale 20
  // the radius is 1.25 * 0.7072 * 20, about 17.7.
  const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  const float radius = kTile * 0.7072f * scale;  // half the tile's diagonal, and a little
  std::vector<Run> out;
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) {
      const Vec3 centre(model * Vec4(tileCentre(i, j), 1));
      const Vec2 reach = InstanceLights::reaching(lamps, count, centre, radius);
      const auto first = uint32_t((j * kSide + i) * 6);
      // Only the last run can grow, as a draw needs contiguous indices; it may continue from one
      // row's end into the next.
      if (!out.empty() && out.back().lamps == reach)
        out.back().count += 6;
      else
        out.push_back({first, 6, reach});
    }
  return out;
}

}  // namespace eng
