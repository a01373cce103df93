/*
 * Selects the lights that matter for a view by scanning the world's Light components on every
 * call, with nothing cached between calls.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace eng {

Light* Light::mainLight(const World& world) {
  Light* best = nullptr;
  // The strict comparison keeps the first light found when intensities tie.
  for (Light* l : world.findObjectsOfType<Light>())
    if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
}

std::vector<Light*> Light::nearest(const World& world, Vec3 point, int max) {
  struct Near {
    float gap, d;
    Light* light;
  };
  std::vector<Near> found;
  for (Light* l : world.findObjectsOfType<Light>())
    if (l->type != LightType::Directional && l->intensity > 0 && l->range > 0) {
      const float d = glm::distance(l->transform().position(), point);
      // A light of range 100 at distance 120 has a gap of 20 and sorts before one of range 5 at
      // distance 30, whose gap is 25. Inside several ranges the gaps are all 0 and the plain
      // distance decides.
      found.push_back({std::max(0.f, d - l->range), d, l});
    }
  // A negative `max` counts as 0 and yields an empty list.
  const size_t keep = std::min(found.size(), size_t(std::max(max, 0)));
  // Stability keeps lights with equal gap and distance in the order the world listed them.
  std::stable_sort(found.begin(), found.end(),
                   [](const Near& a, const Near& b) { return a.gap != b.gap ? a.gap < b.gap : a.d < b.d; });
  std::vector<Light*> out;
  out.reserve(keep);
  for (size_t i = 0; i < keep; ++i) out.push_back(found[i].light);
  return out;
}

void Light::describe(Describe<Light>& d) {
  describeEnum<LightType>(
      {{LightType::Directional, "Directional"}, {LightType::Point, "Point"}, {LightType::Spot, "Spot"}});
  d.field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows)
      .property<bool>(
          "enabled", [](const Light& l) { return l.enabled(); }, [](Light& l, const bool& on) { l.setEnabled(on); });
}

ENG_REGISTER(Light);

}  // namespace eng
