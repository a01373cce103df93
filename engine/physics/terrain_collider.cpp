/*
 * Turns a grid of normalised heights into ground height answers, a triangle list and a Bullet
 * heightfield. All three read the grid through sample, so they agree on edges and on missing
 * heights. The grid starts at a corner while Bullet centres its shape, and shapeOffset supplies
 * the difference. The heights given to Bullet live in the collider's slot, because the shape only
 * points at them.
 */
#include "engine/physics/terrain_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_internal.h"

namespace eng {

float TerrainCollider::sample(int x, int z) const {
  // Indices beyond the grid read the nearest edge sample.
  x = std::clamp(x, 0, cx() - 1);
  z = std::clamp(z, 0, cz() - 1);
  size_t i = size_t(z) * size_t(cx()) + size_t(x);
  return (i < heights.size() ? heights[i] : 0.f) * size.y;
}

float TerrainCollider::sampleHeight(Vec3 p) const {
  Vec3 o = transform().position() + center();
  // World x becomes a grid coordinate: with size.x = 100 and 11 samples, a point 25 m from the
  // corner gives 2.5, so cell 2 at fraction 0.5.
  float fx = (p.x - o.x) / size.x * float(cx() - 1);
  float fz = (p.z - o.z) / size.z * float(cz() - 1);
  fx = std::clamp(fx, 0.f, float(cx() - 1));
  fz = std::clamp(fz, 0.f, float(cz() - 1));
  // At the far edge fx equals cx() - 1. Capping the cell at cx() - 2 keeps its right-hand
  // neighbour inside the grid and makes tx 1.
  int x0 = std::min(int(fx), cx() - 2), z0 = std::min(int(fz), cz() - 2);
  float tx = fx - float(x0), tz = fz - float(z0);
  // The same diagonal split as the collision triangles, so the answer matches a ray.
  float h00 = sample(x0, z0), h10 = sample(x0 + 1, z0), h01 = sample(x0, z0 + 1), h11 = sample(x0 + 1, z0 + 1);
  // With tx = 0.25 and tz = 0.5 the sum is 0.75, so the height comes from the triangle at h00: h00
  // plus a quarter of the rise along x and half of the rise along z.
  float h = (tx + tz <= 1) ? h00 + (h10 - h00) * tx + (h01 - h00) * tz
                           : h11 + (h01 - h11) * (1 - tx) + (h10 - h11) * (1 - tz);
  return o.y + h;
}

Bounds TerrainCollider::localBounds() const {
  // Starting from a real sample instead of 0 keeps the box tight around terrain that lies wholly
  // above zero. Each call scans the whole grid.
  float lo = sample(0, 0), hi = lo;
  for (int z = 0; z < cz(); ++z)
    for (int x = 0; x < cx(); ++x) lo = std::min(lo, sample(x, z)), hi = std::max(hi, sample(x, z));
  return Bounds::fromMinMax(center() + Vec3(0, lo, 0), center() + Vec3(size.x, hi, size.z));
}

Vec3 TerrainCollider::shapeOffset() const {
  // Bullet puts a heightfield's origin in the middle of its extents and height range. For a 100 x
  // 100 m grid with heights from 2 to 6 m the offset is (50, 4, 50).
  Bounds b = localBounds();
  return b.center - center();
}

void TerrainCollider::collectTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  Vec3 o = transform().position() + center();
  float dx = size.x / float(cx() - 1), dz = size.z / float(cz() - 1);
  // Indices count from the vertices already in the list, so several colliders can append to the
  // same arrays.
  int base = int(v.size());
  for (int z = 0; z < cz(); ++z)
    for (int x = 0; x < cx(); ++x) v.push_back(o + Vec3(float(x) * dx, sample(x, z), float(z) * dz));
  auto at = [&](int x, int z) { return base + z * cx() + x; };
  for (int z = 0; z + 1 < cz(); ++z)
    for (int x = 0; x + 1 < cx(); ++x) {
      // Both triangles share the diagonal from (x, z + 1) to (x + 1, z) and wind so that their
      // normals point up.
      idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      idx.insert(idx.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(Vec3) {
  auto& s = slot();
  size_t n = size_t(cx()) * size_t(cz());
  if (countX > kMaxSamples || countZ > kMaxSamples)
    logError("TerrainCollider on '" + gameObject().name + "': a grid of " + std::to_string(countX) + " x " +
             std::to_string(countZ) + " samples is larger than " + std::to_string(kMaxSamples) + " a side; cut down");
  if (!heights.empty() && heights.size() != n)
    logError("TerrainCollider on '" + gameObject().name + "': " + std::to_string(heights.size()) + " heights for a " +
             std::to_string(cx()) + " x " + std::to_string(cz()) + " grid; missing samples read as 0");
  s.meshData().heights.assign(n, 0.f);
  float lo = 0, hi = 0;
  for (int z = 0; z < cz(); ++z)
    for (int x = 0; x < cx(); ++x) {
      float h = sample(x, z);
      s.meshData().heights[size_t(z) * size_t(cx()) + size_t(x)] = h;
      // The range has to equal the one localBounds finds, as Bullet centres the shape on it and
      // shapeOffset undoes that shift.
      if (x == 0 && z == 0) lo = hi = h;
      lo = std::min(lo, h), hi = std::max(hi, h);
    }
  auto shape = std::make_unique<btHeightfieldTerrainShape>(cx(), cz(), s.meshData().heights.data(), lo, hi, 1, false);
  // Bullet's cells are one unit wide, so x and z are stretched to the sample spacing; the heights
  // are already in metres and keep a scale of 1.
  shape->setLocalScaling(btVector3(size.x / float(cx() - 1), 1, size.z / float(cz() - 1)));
  return shape;
}

void TerrainCollider::describe(Describe<TerrainCollider>& d) {
  d.base<Collider>()
      .field("countX", &TerrainCollider::countX)
      .field("countZ", &TerrainCollider::countZ)
      .field("size", &TerrainCollider::size)
      .field("heights", &TerrainCollider::heights);
}

ENG_REGISTER(TerrainCollider);

}  // namespace eng
