/*
 * Holds the shape arithmetic of a mesh renderer and its reflected fields. Heights are sampled
 * straight from the stored grid, while the bevel or wall is fitted to the object's scale on each
 * call.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

float MeshRenderer::heightAt(float x, float z) const {
  int n = heightfieldResolution;
  // Too few samples for the stated resolution reads as flat ground, which also keeps the indexing
  // below within the array.
  if (n < 2 || heights.size() < size_t(n) * size_t(n)) return 0;
  float fx = clamp01(x + 0.5f) * float(n - 1), fz = clamp01(z + 0.5f) * float(n - 1);
  // The cell index stops at n - 2 so that its right and far neighbours exist. With n = 3, x = 0.25
  // gives fx = 1.5, cell 1 and tx 0.5; x = 0.5 gives fx = 2, still cell 1 but tx 1, which is
  // exactly the last sample.
  int x0 = std::min(int(fx), n - 2), z0 = std::min(int(fz), n - 2);
  float tx = fx - float(x0), tz = fz - float(z0);
  auto h = [&](int i, int j) { return heights[size_t(j) * size_t(n) + size_t(i)]; };
  float a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * tx;
  float b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * tx;
  return a + (b - a) * tz;
}

float MeshRenderer::shapeOffset(Vec3 scale) const {
  // Mirrored objects have negative scales; absolute values keep the upper limits below from
  // dropping under 0, as std::clamp requires.
  Vec3 s = glm::abs(scale);
  switch (mesh) {
    case Primitive::BevelBox:
      // Half the shortest side is the most two opposite edges can share: a bevel of 0.2 on a scale
      // of (2, 0.1, 1) shrinks to 0.05.
      return std::clamp(bevel, 0.f, 0.5f * std::min({s.x, s.y, s.z}));
    case Primitive::Tube:
    case Primitive::Torus:
      // Height is left out, so flattening a tube or ring along y does not thin its wall.
      return std::clamp(thickness, 0.f, 0.5f * std::min(s.x, s.z));
    default:
      return 0;
  }
}

namespace {
// An empty string means the value is accepted. NaN fails the comparison and is refused too.
std::string notNegative(const float& v) { return v >= 0 ? "" : "must not be negative"; }
}  // namespace

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
  describeEnum<Primitive>({{Primitive::Box, "Box"},
                           {Primitive::Sphere, "Sphere"},
                           {Primitive::Capsule, "Capsule"},
                           {Primitive::Cylinder, "Cylinder"},
                           {Primitive::Cone, "Cone"},
                           {Primitive::Plane, "Plane"},
                           {Primitive::BevelBox, "BevelBox"},
                           {Primitive::Wedge, "Wedge"},
                           {Primitive::Tube, "Tube"},
                           {Primitive::Torus, "Torus"},
                           {Primitive::Heightfield, "Heightfield"}});
  d.field("mesh", &MeshRenderer::mesh)
      .field("color", &MeshRenderer::color)
      .field("emissive", &MeshRenderer::emissive)
      .field("alpha", &MeshRenderer::alpha)
      .field("water", &MeshRenderer::water)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("texture", &MeshRenderer::texture)
      .field("textureScale", &MeshRenderer::textureScale)
      .field("detailTexture", &MeshRenderer::detailTexture)
      .field("detailScale", &MeshRenderer::detailScale)
      .field("detailStrength", &MeshRenderer::detailStrength)
      .field("bevel", &MeshRenderer::bevel, notNegative)
      .field("thickness", &MeshRenderer::thickness, notNegative)
      .field("heightfieldResolution", &MeshRenderer::heightfieldResolution)
      .property<std::vector<float>>(
          "heights", [](const MeshRenderer& m) { return m.heights; },
          [](MeshRenderer& m, const std::vector<float>& h) {
            m.heights = h;
            // Assigning through reflection bumps the version; code that writes `heights` directly
            // has to call markHeightsChanged itself, or the version stays the same.
            m.markHeightsChanged();
          })
      .property<bool>(
          "enabled", [](const MeshRenderer& m) { return m.enabled(); },
          [](MeshRenderer& m, const bool& on) { m.setEnabled(on); });
}

ENG_REGISTER(MeshRenderer);

}  // namespace eng
