#include "engine/scene/scene_settings.h"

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

void SceneSettings::apply(const SceneSettingsData& s) {
  data = s;
  // Physics and navigation are told here once their modules exist (see the seams below).
  (void)world_;
}

}  // namespace eng
