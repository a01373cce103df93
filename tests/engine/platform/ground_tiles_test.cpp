#include <gtest/gtest.h>

#include "engine/platform/ground_tiles.h"
#include "engine/platform/instance_lights.h"

namespace eng {
namespace {

// The tiles are the Plane's own surface: the same square, facing up, wound as its triangles
// are (the renderer culls by winding), so a tiled ground looks as the whole plane did.
TEST(GroundTiles, TheTilesCoverThePlaneFacingAsItDoes) {
  const PrimitiveMesh& tiles = GroundTiles::mesh();
  const PrimitiveMesh& plane = PrimitiveMesh::get(Primitive::Plane);
  auto normalOf = [](const PrimitiveMesh& m, size_t t) {
    Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position, c = m.vertices[m.indices[t + 2]].position;
    return glm::cross(b - a, c - a);
  };
  const float planeFacing = normalOf(plane, 0).y;
  float area = 0;
  Vec3 lo(1e9f), hi(-1e9f);
  ASSERT_EQ(tiles.indices.size(), size_t(GroundTiles::kSide * GroundTiles::kSide * 6));
  for (size_t t = 0; t < tiles.indices.size(); t += 3) {
    const Vec3 n = normalOf(tiles, t);
    EXPECT_GT(n.y * planeFacing, 0) << "triangle " << t / 3 << " is wound against the plane's";
    area += glm::length(n) * 0.5f;
  }
  for (const MeshVertex& v : tiles.vertices) {
    lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  }
  EXPECT_NEAR(area, 100.f, 1e-3f);
  EXPECT_EQ(lo, Vec3(-5, 0, -5));
  EXPECT_EQ(hi, Vec3(5, 0, 5));
}

// The runs draw every tile once, in order; a lamp reaches the tiles under its range (every
// point of them, however the plane is scaled) and no others; neighbours alike share a run.
TEST(GroundTiles, EachTileCarriesTheLampsThatReachItAndAlikeNeighboursShareADraw) {
  const Mat4 model = glm::translate(Mat4(1), Vec3(100, 0, 0)) * glm::scale(Mat4(1), Vec3(20, 1, 20));
  const Vec4 lamps[] = {{100, 1, 0, 4}, {500, 0, 0, 4}};  // one at the plane's centre, one far off
  const std::vector<GroundTiles::Run> runs = GroundTiles::runs(model, lamps, 2);
  uint32_t next = 0;
  int lit = 0;
  for (const GroundTiles::Run& r : runs) {
    EXPECT_EQ(r.first, next);
    next += r.count;
    if (r.lamps.y > 0) {
      EXPECT_EQ(r.lamps.y, 1);
      EXPECT_EQ(InstanceLights::index(r.lamps, 0), 0);
      lit += int(r.count / 6);
    }
  }
  EXPECT_EQ(next, GroundTiles::mesh().indices.size());
  EXPECT_EQ(lit, 4) << "the four tiles meeting under the lamp";
  EXPECT_LE(runs.size(), size_t(2 * GroundTiles::kSide + 1)) << "unlit neighbours drawn together";

  // A lamp beyond the plane's edge whose light just reaches it lights the edge's tile (the
  // tile's bound holds all of it); one well beyond does not.
  auto reaches = [&](float beyond) {
    const Vec4 lamp[] = {{200 + beyond, 0, 12.5f, 3}};
    for (const GroundTiles::Run& r : GroundTiles::runs(model, lamp, 1))
      if (r.lamps.y > 0) return true;
    return false;
  };
  EXPECT_TRUE(reaches(2.9f));
  EXPECT_FALSE(reaches(10.f));
}

}  // namespace
}  // namespace eng
