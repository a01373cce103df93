/*
 * Chooses the main light by scanning the world's lights, and registers the light's settings and
 * type names.
 */
#include "engine/render/light.h"

#include "engine/core/world.h"

namespace eng {

// The scan runs anew on each call, so intensity changes count at once. The strict comparison keeps
// the first light found on a tie, and a lone directional light wins even at intensity 0.
Light* Light::mainLight(const World& world) {
  Light* best = nullptr;
  for (Light* l : world.findObjectsOfType<Light>())
    if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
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
