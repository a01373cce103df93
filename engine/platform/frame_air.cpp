/*
 * Builds a frame's linear colours and fog from the Sky, or from the scene settings when the Sky
 * pointer is null.
 */
#include "engine/platform/frame_air.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sky.h"
#include "engine/scene/scene_settings.h"

namespace eng {

namespace {
Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }
Vec3 lin(Color c) { return FrameAir::linear(rgb(c)); }
}  // namespace

FrameAir FrameAir::of(const Sky* sky, const SceneSettingsData& scene) {
  FrameAir a;
  if (sky) {
    a.zenith = lin(sky->zenith);
    a.horizon = lin(sky->horizon);
    a.ground = lin(sky->ground);
    a.cloudColor = lin(sky->cloudColor);
    a.cloudCover = clamp01(sky->cloudCover);
    // sunSize is the disc's full width in degrees, so 2.4 gives a 1.2 degree radius.
    a.sunCos = std::cos(glm::radians(std::clamp(sky->sunSize, 0.05f, 30.f) * 0.5f));
    a.fogMode = 2;
    a.fogColor = a.horizon;
    a.fogStart = std::max(0.f, sky->fogStart);
    // Keeps the fog at least a metre deep: start 50 with end 20 gives 51.
    a.fogEnd = std::max(a.fogStart + 1.f, sky->fogEnd);
    a.farLand = true;
    return a;
  }
  Vec3 s = rgb(scene.skyColor);
  a.horizon = linear(scene.fog.enabled ? glm::mix(s, rgb(scene.fog.color), 0.7f) : glm::mix(s, Vec3(1), 0.35f));
  // Scaled before squaring, so the zenith gets 0.5625 of the sky's linear light.
  a.zenith = linear(s * 0.75f);
  a.ground = a.horizon * 0.3f;
  a.sunCos = std::cos(glm::radians(1.2f));
  a.fogMode = scene.fog.enabled ? 1 : 0;
  a.fogColor = lin(scene.fog.color);
  a.fogDensity = scene.fog.density;
  a.fogStart = scene.fog.start;
  a.fogEnd = scene.fog.end;
  return a;
}

}  // namespace eng
