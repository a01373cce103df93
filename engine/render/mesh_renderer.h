// Draws a primitive mesh (box, sphere, capsule, cylinder, cone, plane, bevelled box, wedge,
// tube, torus, heightfield) at its
// object's transform with a colour and a simple material. Models are trees of these in
// prefab files; the platform renderer draws every enabled one on an active object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

/// The shared primitive meshes, centred on the object: Box 1 m cube; Sphere 1 m across;
/// Capsule and Cylinder 1 m across and 2 m tall (along y); Cone 1 m across and 1 m tall, tip
/// up; Plane 10 x 10 m lying flat facing +y (a ground tile); BevelBox a 1 m cube whose edges
/// are rounded off by `bevel` metres; Wedge a 1 m cube cut on its diagonal, full height at the
/// back (-z) sloping down to a sharp edge at the front bottom (+z); Tube a Cylinder hollowed
/// to a wall `thickness` metres thick, open at both ends; Torus a ring 1 m across (x, z) lying
/// flat, its tube `thickness` metres thick whatever the object's y scale; Heightfield x, z in
/// [-0.5, 0.5] with y the sample height (scale the object to the terrain size).
/// The bevel and the thickness are in metres of the scaled object, so a stretched part keeps
/// round, even edges; they shrink to fit a part too small for them.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane, BevelBox, Wedge, Tube, Torus, Heightfield };

/// How many primitives the renderer keeps a shared mesh of (all but Heightfield).
constexpr int kSharedPrimitiveCount = int(Primitive::Heightfield);

/// A coloured primitive drawn at its object.
class MeshRenderer : public Component {
 public:
  Primitive mesh = Primitive::Box;  ///< which shared primitive
  Color color = Color::white();     ///< base colour; its alpha multiplies `alpha`
  Color emissive = Color::black();  ///< light the surface gives off by itself, added unlit
  float alpha = 1;                  ///< opacity in [0, 1]; below 1 draws blended after opaque
  bool water = false;               ///< drawn as a translucent, gently shimmering water surface
  bool castShadows = true;          ///< casts a shadow from the main light
  /// Base-colour texture (asset path under assets/, e.g. "textures/materials/grass.png"),
  /// multiplied by `color`; empty: plain colour. It is laid on each face along the face's
  /// main axis in the object's own metres, so a stretched box shows square texels.
  std::string texture;
  float textureScale = 4;  ///< metres one repeat of `texture` covers, > 0
  /// Grey detail texture laid over the base at `detailScale`, brightening above mid grey and
  /// darkening below it, so that a large surface breaks up at a distance; empty: none.
  std::string detailTexture;
  float detailScale = 23;      ///< metres one repeat of `detailTexture` covers, > 0
  float detailStrength = 0.5f; ///< how much the detail texture changes the colour, 0..1
  float bevel = 0.05f;         ///< BevelBox: metres rounded off every edge, >= 0
  float thickness = 0.1f;      ///< Tube: wall in metres; Torus: the ring's tube in metres, >= 0
  int heightfieldResolution = 0;    ///< samples per side of `heights` (Heightfield only), >= 2
  std::vector<float> heights;       ///< row-major heights in metres before the object's y scale

  /// Height of the heightfield at local (x, z) in [-0.5, 0.5], bilinear; 0 without samples.
  float heightAt(float x, float z) const;
  /// The bevel or thickness this renderer's shape takes on an object of `scale` (metres per
  /// unit along x, y, z), shrunk so the shape stays whole; 0 for shapes that take neither.
  float shapeOffset(Vec3 scale) const;
  /// Bumped when the heightfield changes so that the renderer rebuilds its mesh.
  void markHeightsChanged() { heightsVersion_++; }
  uint32_t heightsVersion() const { return heightsVersion_; }

  static void describe(Describe<MeshRenderer>& d);

 private:
  uint32_t heightsVersion_ = 1;
};

}  // namespace eng
