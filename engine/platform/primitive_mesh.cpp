#include "engine/platform/primitive_mesh.h"

#include <array>
#include <cmath>
#include <tuple>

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

// Appends triangle (a, b, c) wound so that it faces along its vertices' normals, judged where
// the vertices land on a unit object with a 0.1 m offset (the bevelled shapes stack several
// vertices on one unscaled position).
void triangle(PrimitiveMesh& m, uint32_t a, uint32_t b, uint32_t c) {
  auto at = [&](uint32_t i) { return PrimitiveMesh::place(m.vertices[i], Vec3(1), 0.1f); };
  Vec3 e = glm::cross(at(b) - at(a), at(c) - at(a));
  Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  if (glm::dot(e, n) >= 0)
    m.indices.insert(m.indices.end(), {a, b, c});
  else
    m.indices.insert(m.indices.end(), {a, c, b});
}

void quadOf(PrimitiveMesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  triangle(m, a, b, c);
  triangle(m, a, c, d);
}

uint32_t vertex(PrimitiveMesh& m, Vec3 position, Vec3 normal, Vec3 bevel = Vec3(0)) {
  m.vertices.push_back({position, normal, bevel});
  return uint32_t(m.vertices.size() - 1);
}

// A 1 m cube with its edges rounded: flat faces, a strip of `steps` facets along each edge
// and a patch on each corner. Every vertex sits on a cube corner and bevels towards the
// direction it faces, so one mesh serves every size and bevel.
PrimitiveMesh bevelBox(int steps) {
  PrimitiveMesh m;
  auto corner = [&](Vec3 sign, Vec3 dir) {
    Vec3 d = glm::normalize(dir * sign);
    return vertex(m, sign * 0.5f, d, d - sign);
  };
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.f, 1.f}) {
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      uint32_t q[4];
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        Vec3 sign(0), dir(0);
        sign[axis] = side, sign[u] = su[k], sign[v] = sv[k];
        dir[axis] = 1;
        q[k] = corner(sign, dir);
      }
      quadOf(m, q[0], q[1], q[2], q[3]);
    }
  // Edge strips: along `axis`, between the faces across `u` and `v`.
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float su : {-1.f, 1.f})
      for (float sv : {-1.f, 1.f}) {
        std::vector<uint32_t> lo, hi;
        for (int i = 0; i <= steps; ++i) {
          Vec3 dir(0);
          dir[u] = float(steps - i), dir[v] = float(i);
          for (float end : {-1.f, 1.f}) {
            Vec3 sign(0);
            sign[axis] = end, sign[u] = su, sign[v] = sv;
            (end < 0 ? lo : hi).push_back(corner(sign, dir));
          }
        }
        for (int i = 0; i < steps; ++i) quadOf(m, lo[size_t(i)], lo[size_t(i + 1)], hi[size_t(i + 1)], hi[size_t(i)]);
      }
  }
  // Corner patches: the directions (i, j, k) with i + j + k = steps, as the strips end.
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f})
      for (float sz : {-1.f, 1.f}) {
        Vec3 sign(sx, sy, sz);
        std::vector<std::vector<uint32_t>> grid(size_t(steps + 1));
        for (int i = 0; i <= steps; ++i)
          for (int j = 0; i + j <= steps; ++j)
            grid[size_t(i)].push_back(corner(sign, Vec3(float(i), float(j), float(steps - i - j))));
        for (int i = 0; i < steps; ++i)
          for (int j = 0; i + j < steps; ++j) {
            triangle(m, grid[size_t(i)][size_t(j)], grid[size_t(i + 1)][size_t(j)], grid[size_t(i)][size_t(j + 1)]);
            if (i + j + 1 < steps)
              triangle(m, grid[size_t(i + 1)][size_t(j)], grid[size_t(i + 1)][size_t(j + 1)],
                       grid[size_t(i)][size_t(j + 1)]);
          }
      }
  return m;
}

PrimitiveMesh wedge() {
  PrimitiveMesh m;
  const float h = 0.5f;
  Vec3 lbb(-h, -h, -h), rbb(h, -h, -h), ltb(-h, h, -h), rtb(h, h, -h), lbf(-h, -h, h), rbf(h, -h, h);
  quad(m, lbb, rbb, rbf, lbf, {0, -1, 0});
  quad(m, lbb, ltb, rtb, rbb, {0, 0, -1});
  quad(m, ltb, lbf, rbf, rtb, glm::normalize(Vec3(0, 1, 1)));
  for (auto [a, b, c, x] : {std::tuple{lbb, lbf, ltb, -1.f}, std::tuple{rbb, rtb, rbf, 1.f}}) {
    auto i = vertex(m, a, {x, 0, 0}), j = vertex(m, b, {x, 0, 0}), k = vertex(m, c, {x, 0, 0});
    triangle(m, i, j, k);
  }
  return m;
}

// A hollow cylinder: the outer wall sits on the unit cylinder, the inner one bevels inwards
// by the wall's thickness; flat rings close the ends.
PrimitiveMesh tube(int segments) {
  PrimitiveMesh m;
  const Vec3 up(0, 1, 0);
  for (int s = 0; s < segments; ++s) {
    auto ring = [&](int k) {
      float a = float(k) / float(segments) * 2 * kPi;
      return Vec3(std::cos(a), 0, std::sin(a));
    };
    Vec3 r0 = ring(s), r1 = ring(s + 1);
    Vec3 b0 = r0 * 0.5f - up, b1 = r1 * 0.5f - up, t0 = r0 * 0.5f + up, t1 = r1 * 0.5f + up;
    quadOf(m, vertex(m, b0, r0), vertex(m, b1, r1), vertex(m, t1, r1), vertex(m, t0, r0));
    quadOf(m, vertex(m, b0, -r0, -r0), vertex(m, b1, -r1, -r1), vertex(m, t1, -r1, -r1), vertex(m, t0, -r0, -r0));
    for (float y : {-1.f, 1.f}) {
      Vec3 n(0, y, 0);
      Vec3 o0 = r0 * 0.5f + up * y, o1 = r1 * 0.5f + up * y;
      quadOf(m, vertex(m, o0, n), vertex(m, o1, n), vertex(m, o1, n, -r1), vertex(m, o0, n, -r0));
    }
  }
  return m;
}

// A ring lying flat: its centre line runs inside the unit circle by half the thickness, and
// every vertex bevels round the tube from there.
PrimitiveMesh torus(int segments, int sides) {
  PrimitiveMesh m;
  for (int s = 0; s <= segments; ++s)
    for (int t = 0; t <= sides; ++t) {
      float a = float(s) / float(segments) * 2 * kPi, b = float(t) / float(sides) * 2 * kPi;
      Vec3 radial(std::cos(a), 0, std::sin(a));
      Vec3 n = radial * std::cos(b) + Vec3(0, std::sin(b), 0);
      vertex(m, radial * 0.5f, n, radial * ((std::cos(b) - 1) * 0.5f) + Vec3(0, std::sin(b) * 0.5f, 0));
    }
  for (int s = 0; s < segments; ++s)
    for (int t = 0; t < sides; ++t) {
      auto at = [&](int i, int j) { return uint32_t(i * (sides + 1) + j); };
      quadOf(m, at(s, t), at(s + 1, t), at(s + 1, t + 1), at(s, t + 1));
    }
  return m;
}

}  // namespace

const PrimitiveMesh& PrimitiveMesh::get(Primitive p) {
  static const std::array<PrimitiveMesh, size_t(Primitive::Heightfield) + 1> meshes = {
      box(),       sphere(0.5f, 0, 24, 16), sphere(0.5f, 0.5f, 24, 16), cylinder(), cone(), plane(),
      bevelBox(2), wedge(),                 tube(24),                   torus(24, 12), PrimitiveMesh{}};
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
