/*
 * Feeds a vertex list and index triples to the navigation mesh and to Bullet. makeShape copies
 * scaled vertices and checked indices into the collider's slot, then builds a convex hull or a
 * static triangle mesh from them. Both that path and collectTriangles skip triples that name
 * missing vertices.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_internal.h"

namespace eng {

Bounds MeshCollider::localBounds() const {
  // Without this return, vertices[0] below would read an empty list.
  if (vertices.empty()) return {center(), Vec3(0)};
  Vec3 lo = vertices[0], hi = vertices[0];
  for (Vec3 v : vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
  Bounds b = Bounds::fromMinMax(lo, hi);
  b.center += center();
  return b;
}

void MeshCollider::collectTriangles(std::vector<Vec3>& out, std::vector<int>& idx) const {
  Mat4 m = transform().localToWorldMatrix();
  int n = int(vertices.size());
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    Vec3 pa = Vec3(m * Vec4(vertices[a] + center(), 1));
    Vec3 pb = Vec3(m * Vec4(vertices[b] + center(), 1));
    Vec3 pc = Vec3(m * Vec4(vertices[c] + center(), 1));
    // Walkable surfaces must face up whichever way the mesh was wound.
    if (glm::cross(pb - pa, pc - pa).y < 0) std::swap(pb, pc);
    int base = int(out.size());
    out.push_back(pa);
    out.push_back(pb);
    out.push_back(pc);
    idx.insert(idx.end(), {base, base + 1, base + 2});
  }
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) {
  auto& s = slot();
  // The index array holds raw pointers into verts and indices, so it is dropped before they are
  // refilled.
  s.meshData().mesh.reset();
  s.meshData().verts.clear();
  s.meshData().indices.clear();
  int n = int(vertices.size());
  for (Vec3 v : vertices) {
    // Only the scale is baked in; shapePose adds the centre to the pose, and adding it here would
    // count it twice.
    Vec3 w = v * scale;
    s.meshData().verts.insert(s.meshData().verts.end(), {w.x, w.y, w.z});
  }
  int bad = 0;
  // An incomplete last triple is left out: seven indices give two triangles.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++bad;
      continue;
    }
    s.meshData().indices.insert(s.meshData().indices.end(), {a, b, c});
  }
  if (bad)
    logError("MeshCollider on '" + gameObject().name + "': " + std::to_string(bad) +
             " triangles name vertices that do not exist (" + std::to_string(n) + " vertices); skipped");
  if (triangles.size() % 3)
    logError("MeshCollider on '" + gameObject().name + "': triangle list length " + std::to_string(triangles.size()) +
             " is not a multiple of 3; the tail is ignored");
  // PhysicsImpl::place stores the new owner before it calls makeShape, so a collider that has just
  // come under a body gets a hull here.
  bool hull = convex || attachedRigidbody();
  if (hull) {
    // The hull uses the vertices alone, so it is built even when no triangle is valid. On a null
    // shape, place leaves the collider out of the physics world.
    if (n == 0) return nullptr;
    auto shape = std::make_unique<btConvexHullShape>(s.meshData().verts.data(), n, int(3 * sizeof(float)));
    shape->optimizeConvexHull();
    return shape;
  }
  if (s.meshData().indices.empty()) return nullptr;
  auto mesh = std::make_unique<btTriangleIndexVertexArray>(int(s.meshData().indices.size() / 3),
                                                           s.meshData().indices.data(), int(3 * sizeof(int)), n,
                                                           s.meshData().verts.data(), int(3 * sizeof(float)));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  // The shape refers to this array and the array to the slot's vectors, so both must stay in the
  // slot, unchanged, while the shape is in use.
  s.meshData().mesh = std::move(mesh);
  return shape;
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
  d.base<Collider>()
      .field("vertices", &MeshCollider::vertices)
      .field("triangles", &MeshCollider::triangles)
      .field("convex", &MeshCollider::convex);
}

ENG_REGISTER(MeshCollider);

}  // namespace eng
