// The sky and the air of one drawn frame in linear light, as the mesh and sky shaders take
// them: from the level's Sky, or made from the scene's sky colour and fog when it has none.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Sky;
struct SceneSettingsData;

/// Sky colours, sun disc, clouds and fog of a frame (colours linear).
struct FrameAir {
  Vec3 zenith, horizon, ground, cloudColor, fogColor;
  float sunCos = 1;       ///< cosine of the sun disc's radius
  float cloudCover = 0;   ///< 0..1
  float fogDensity = 0;   ///< per metre (the scene's exponential fog)
  float fogStart = 0;     ///< metres
  float fogEnd = 1;       ///< metres
  int fogMode = 0;        ///< as the shaders': 0 none, 1 the scene's linear + exp, 2 the Sky's smooth fog
  bool farLand = false;   ///< the land runs on under the fog to the horizon

  static FrameAir of(const Sky* sky, const SceneSettingsData& scene);
  /// A designer's colour in linear light, as the shaders light it (gamma 2).
  static Vec3 linear(Vec3 c) { return glm::max(c, Vec3(0)) * glm::max(c, Vec3(0)); }
};

}  // namespace eng
