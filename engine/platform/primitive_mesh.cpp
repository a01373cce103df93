/*
 * Builds triangle meshes on the CPU from two generators: flat four-corner faces, and rings swept
 * around the y axis, with separate discs to close open ends. The generators test their winding
 * against the intended normal and reverse it where needed, so a shape may list its corners in
 * either direction. The fixed shapes are built together at the first lookup and then handed out by
 * reference. The heightfield grid is built anew on every call from the renderer's samples.
 */
#include "engine/platform/primitive_mesh.h"

#include <array>
#include <cmath>

namespace eng {

namespace {

// Each face gets four vertices of its own, so faces that meet at an edge keep separate normals and
// the edge stays hard. The plane's corners give an edge cross of (0, -100, 0) against the normal
// (0, 1, 0), so its triangles become 0, 2, 1 and 0, 3, 2.
void quad(PrimitiveMesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  auto base = uint32_t(m.vertices.size());
  for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
  // Order the pair of triangles so that their edge cross product matches the normal.
  bool flip = glm::dot(glm::cross(b - a, c - a), n) < 0;
  uint32_t i[6] = {0, 1, 2, 0, 2, 3};
  if (flip) i[1] = 2, i[2] = 1, i[4] = 3, i[5] = 2;
  for (uint32_t k : i) m.indices.push_back(base + k);
}

PrimitiveMesh box() {
  PrimitiveMesh m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.f, 1.f}) {
      Vec3 n(0);
      n[axis] = s;
      Vec3 u(0), v(0);
      // u and v span the face along the other two axes. Their cross points along n for s = 1 and
      // against it for s = -1, where quad() swaps the winding.
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      Vec3 c = n * h;
      quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return m;
}

// A surface of revolution around y: `profile` gives (radius, y) pairs from bottom to top,
// with the outward normal of each ring.
PrimitiveMesh lathe(const std::vector<std::array<float, 4>>& profile, int segments) {
  PrimitiveMesh m;
  int rings = int(profile.size());
  // A ring has segments + 1 vertices, the last at the place of the first, and the index arithmetic
  // below relies on that stride. With 24 segments, vertex 2 of ring 1 is number 27.
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = float(s) / float(segments) * 2 * kPi;
      float ca = std::cos(a), sa = std::sin(a);
      auto [rad, y, nr, ny] = profile[size_t(r)];
      // The tiny upward nudge keeps normalize() from dividing by zero when a profile gives a zero
      // normal.
      m.vertices.push_back({{rad * ca, y, rad * sa}, glm::normalize(Vec3(nr * ca, ny, nr * sa) + Vec3(0, 1e-6f, 0))});
    }
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t i0 = uint32_t(r * (segments + 1) + s), i1 = i0 + 1, j0 = i0 + uint32_t(segments + 1), j1 = j0 + 1;
      Vec3 p0 = m.vertices[i0].position, p1 = m.vertices[i1].position;
      Vec3 q0 = m.vertices[j0].position, q1 = m.vertices[j1].position;
      Vec3 n = m.vertices[i0].normal + m.vertices[j1].normal;
      // Either triangle may be degenerate at a pole; their sum has the pair's orientation.
      Vec3 e = glm::cross(p1 - p0, q1 - p0) + glm::cross(q1 - p0, q0 - p0);
      if (glm::dot(e, n) >= 0) {
        m.indices.insert(m.indices.end(), {i0, i1, j1, i0, j1, j0});
      } else {
        m.indices.insert(m.indices.end(), {i0, j1, i1, i0, j0, j1});
      }
    }
  return m;
}

// The rim repeats positions the side already has, because the disc needs its own flat normal.
void cap(PrimitiveMesh& m, float y, float radius, int segments, bool up) {
  auto base = uint32_t(m.vertices.size());
  Vec3 n(0, up ? 1 : -1, 0);
  m.vertices.push_back({{0, y, 0}, n});
  for (int s = 0; s <= segments; ++s) {
    float a = float(s) / float(segments) * 2 * kPi;
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = base + 1 + uint32_t(s), b = a + 1;
    Vec3 e = glm::cross(m.vertices[a].position - m.vertices[base].position,
                        m.vertices[b].position - m.vertices[base].position);
    if (glm::dot(e, n) >= 0)
      m.indices.insert(m.indices.end(), {base, a, b});
    else
      m.indices.insert(m.indices.end(), {base, b, a});
  }
}

PrimitiveMesh sphere(float radius, float halfGap, int segments, int rings) {
  // Two hemispheres `halfGap` apart along y: a sphere with no gap, a capsule with one.
  std::vector<std::array<float, 4>> prof;
  for (int r = 0; r <= rings; ++r) {
    float t = float(r) / float(rings) * kPi - kPi / 2;  // -90..90 degrees
    float y = std::sin(t) * radius, rad = std::cos(t) * radius;
    float off = r <= rings / 2 ? -halfGap : halfGap;
    // With a gap the equator ring goes in twice, and the strip between the two is the capsule's
    // straight side. For 16 rings that is r = 8, where t = 0 gives the points (0.5, -0.5) and
    // (0.5, 0.5). Keep `rings` even, or no ring falls on the equator.
    if (halfGap > 0 && r == rings / 2) {
      prof.push_back({rad, y - halfGap, std::cos(t), std::sin(t)});
      prof.push_back({rad, y + halfGap, std::cos(t), std::sin(t)});
      continue;
    }
    prof.push_back({rad, y + off, std::cos(t), std::sin(t)});
  }
  return lathe(prof, segments);
}

PrimitiveMesh cylinder() {
  PrimitiveMesh m = lathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, 24);
  cap(m, 1, 0.5f, 24, true);
  cap(m, -1, 0.5f, 24, false);
  return m;
}

PrimitiveMesh cone() {
  // Side normals lean up by the slope (radius 0.5 over height 1).
  float ny = 0.5f, nr = 1;
  PrimitiveMesh m = lathe({{0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}}, 24);
  cap(m, -0.5f, 0.5f, 24, false);
  return m;
}

PrimitiveMesh plane() {
  PrimitiveMesh m;
  quad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
  return m;
}

}  // namespace

const PrimitiveMesh& PrimitiveMesh::get(Primitive p) {
  // Indexed by the numeric value of Primitive, so the order here must follow the enum.
  static const std::array<PrimitiveMesh, 7> meshes = {
      box(), sphere(0.5f, 0, 24, 16), sphere(0.5f, 0.5f, 24, 16), cylinder(), cone(), plane(), PrimitiveMesh{}};
  return meshes[size_t(p)];
}

PrimitiveMesh PrimitiveMesh::heightfield(const MeshRenderer& r) {
  PrimitiveMesh m;
  int n = r.heightfieldResolution;
  // A grid needs at least one cell and a full set of n * n samples; otherwise a flat unit square
  // stands in.
  if (n < 2 || r.heights.size() < size_t(n) * size_t(n)) {
    quad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return m;
  }
  float step = 1.f / float(n - 1);
  auto h = [&](int i, int j) {
    i = std::clamp(i, 0, n - 1), j = std::clamp(j, 0, n - 1);
    return r.heights[size_t(j) * size_t(n) + size_t(i)];
  };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      Vec3 p{-0.5f + float(i) * step, h(i, j), -0.5f + float(j) * step};
      // The normal comes from the height differences across both neighbours, two steps apart; at
      // the border the clamp in h() repeats the edge sample instead of reading outside the grid.
      Vec3 nrm = glm::normalize(Vec3(h(i - 1, j) - h(i + 1, j), 2 * step, h(i, j - 1) - h(i, j + 1)));
      m.vertices.push_back({p, nrm});
    }
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      auto a = uint32_t(j * n + i), b = a + 1, c = a + uint32_t(n), d = c + 1;
      // Seen from above (+y): a -> c -> d has its edge cross pointing up.
      m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
    }
  return m;
}

}  // namespace eng
