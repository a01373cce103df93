/*
 * Turns positions into three gains: distance gives the volume, direction gives the pan, and blend
 * scales both towards a flat sound.
 */
#include "engine/audio/spatial_gain.h"

#include <algorithm>
#include <cmath>

namespace eng {

SpatialGain SpatialGain::at(Vec3 listener, Vec3 listenerRight, Vec3 source, float minDistance, float maxDistance,
                            float blend) {
  blend = clamp01(std::isfinite(blend) ? blend : 0.f);
  if (blend <= 0) return {};
  const float lo = std::max(std::isfinite(minDistance) ? minDistance : 0.f, 0.01f);
  const float hi = std::max(std::isfinite(maxDistance) ? maxDistance : lo, lo);
  const Vec3 to = source - listener;
  const float d = glm::length(to);
  if (!std::isfinite(d)) return {0, 0, 0};
  float fall = lo / std::max(d, lo);
  // With lo 1 and hi 10 the fade starts at 8: at d 9, fall is 1/9 times 1/2, about 0.056. When hi
  // equals lo, the d >= hi test comes first and avoids dividing by zero.
  const float fadeFrom = std::max(lo, 0.8f * hi);
  if (d >= hi)
    fall = 0;
  else if (d > fadeFrom)
    fall *= (hi - d) / (hi - fadeFrom);
  float pan = 0;
  const float rightLen = glm::length(listenerRight);
  if (d > 1e-4f && rightLen > 1e-6f) pan = clamp(glm::dot(to / d, listenerRight / rightLen), -1.f, 1.f);
  pan *= blend;
  SpatialGain g;
  g.volume = lerp(1.f, fall, blend);
  g.left = clamp01(1 - pan);
  g.right = clamp01(1 + pan);
  return g;
}

}  // namespace eng
