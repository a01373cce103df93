/*
 * Packs lamp indices into a float beside their count, either for the lamps whose range overlaps a
 * sphere or for the first ones outright.
 */
#include "engine/platform/instance_lights.h"

#include <algorithm>

namespace eng {

Vec2 InstanceLights::reaching(const Vec4* lamps, int count, Vec3 centre, float radius) {
  uint32_t packed = 0;
  int n = 0;
  for (int i = 0; i < std::min(count, kMax); ++i) {
    const float reach = lamps[i].w + radius;
    const Vec3 d = Vec3(lamps[i]) - centre;
    if (glm::dot(d, d) >= reach * reach) continue;
    // Lamps 2 and 5 pack as 2 + (5 << 3) = 42, with a count of 2.
    packed |= uint32_t(i) << (3 * n);
    ++n;
  }
  return {float(packed), float(n)};
}

Vec2 InstanceLights::all(int count) {
  uint32_t packed = 0;
  const int n = std::clamp(count, 0, kMax);
  for (int i = 0; i < n; ++i) packed |= uint32_t(i) << (3 * i);
  return {float(packed), float(n)};
}

int InstanceLights::index(Vec2 list, int slot) { return int((uint32_t(list.x) >> (3 * slot)) & 7u); }

}  // namespace eng
