#include "engine/scene/scene_settings.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"

namespace eng {

void FogSettings::describe(Describe<FogSettings>& d) {
  d.field("enabled", &FogSettings::enabled)
      .field("color", &FogSettings::color)
      .field("density", &FogSettings::density)
      .field("start", &FogSettings::start)
      .field("end", &FogSettings::end);
}

void NavigationSettings::describe(Describe<NavigationSettings>& d) {
  d.field("layers", &NavigationSettings::layers)
      .field("agentRadius", &NavigationSettings::agentRadius)
      .field("agentHeight", &NavigationSettings::agentHeight)
      .field("maxSlope", &NavigationSettings::maxSlope)
      .field("stepHeight", &NavigationSettings::stepHeight);
}

void SceneSettingsData::describe(Describe<SceneSettingsData>& d) {
  d.field("gravity", &SceneSettingsData::gravity)
      .field("ambientLight", &SceneSettingsData::ambientLight)
      .field("skyColor", &SceneSettingsData::skyColor)
      .field("fog", &SceneSettingsData::fog)
      .field("canvasReferenceResolution", &SceneSettingsData::canvasReferenceResolution)
      .field("navigation", &SceneSettingsData::navigation);
}

namespace {
std::function<void(World&, const NavigationSettings&)>& navigationBuilder() {
  static std::function<void(World&, const NavigationSettings&)> fn;
  return fn;
}
}  // namespace

void SceneSettings::setNavigationBuilder(std::function<void(World&, const NavigationSettings&)> build) {
  navigationBuilder() = std::move(build);
}

void SceneSettings::apply(const SceneSettingsData& s) {
  data = s;
  Physics::of(world_).setGravity(s.gravity);
  // Canvases laid out without their own reference size take the scene's.
  for (GameObject* go : world_.liveObjects())
    for (Canvas* c : go->getAll<Canvas>())
      if (c->referenceResolution.x <= 0 || c->referenceResolution.y <= 0)
        c->referenceResolution = s.canvasReferenceResolution;
}

void SceneSettings::buildNavigation() {
  if (data.navigation.layers.empty()) return;
  if (auto& build = navigationBuilder()) build(world_, data.navigation);
}

}  // namespace eng
