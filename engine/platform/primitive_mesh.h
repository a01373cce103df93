// Vertex data of the primitive meshes MeshRenderer names, built on the CPU once per process
// and shared by every renderer that draws them (the GL renderer uploads each one once).
// Triangles wind so that the cross product of their edges points out of the surface.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace eng {

/// Interleaved position, normal and bevel direction. A vertex of an object of scale `s`
/// whose shape takes an offset `o` (MeshRenderer::shapeOffset) lands at position * s +
/// bevel * o in the object's metres. A vertex with no bevel direction has its normal in the
/// unscaled shape's space (the renderer bends it with the scale); one with a bevel direction
/// has its normal in the object's metres, as a rounded edge keeps its curve when stretched.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec3 bevel{0};
};

/// An indexed triangle mesh.
struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  /// The shared mesh of a primitive (Heightfield gives an empty mesh: see heightfield()).
  static const PrimitiveMesh& get(Primitive p);
  /// A grid mesh of the renderer's heightfield samples.
  static PrimitiveMesh heightfield(const MeshRenderer& r);
  /// Where a vertex lands in the object's metres (see MeshVertex).
  static Vec3 place(const MeshVertex& v, Vec3 scale, float offset) { return v.position * scale + v.bevel * offset; }
};

}  // namespace eng
