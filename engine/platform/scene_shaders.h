// GLSL sources of the 3D renderer's programs. Colours given by designers (mesh colours, the
// sky, light and fog colours) are turned to linear light before any shading; materials come
// from an sRGB texture array, and every program writes gamma-encoded colour. Designer colours
// and the written colour use a gamma of 2 (a square and a square root), which is cheap on a
// rasteriser that runs on the CPU and keeps the fog and the sky's horizon the same colour.
#pragma once

namespace eng {

/// The renderer's shader sources (GLSL 3.30 core).
struct SceneShaders {
  static const char* const meshVs;    ///< instanced primitives: transform, normal, material
  static const char* const meshFs;    ///< textured, lit, shadowed and fogged surfaces
  static const char* const shadowVs;  ///< depth from the main light
  static const char* const shadowFs;
  static const char* const skyVs;     ///< a full-screen triangle at the far plane
  static const char* const skyFs;     ///< gradient, sun, clouds, far land and its fog
  static const char* const spriteVs;  ///< particle billboards and flare sprites
  static const char* const spriteFs;
};

}  // namespace eng
