// Vertex data of the primitive meshes MeshRenderer names, built on the CPU once per process
// and shared by every renderer that draws them (the GL renderer uploads each one once).
// Triangles wind so that the cross product of their edges points out of the surface.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace eng {

/// Interleaved position and normal, metres in object space.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

/// An indexed triangle mesh.
struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  /// The shared mesh of a primitive (Heightfield gives an empty mesh: see heightfield()).
  static const PrimitiveMesh& get(Primitive p);
  /// A grid mesh of the renderer's heightfield samples.
  static PrimitiveMesh heightfield(const MeshRenderer& r);
};

}  // namespace eng
