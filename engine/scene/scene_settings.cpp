/*
 * Binds the settings records to their keys in scene files and passes loaded values on to physics,
 * the application, canvases and the navigation mesh. apply() stores the record that
 * buildNavigation() later reads, so it has to run first.
 */
#include "engine/scene/scene_settings.h"

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics.h"
#include "engine/services/application.h"
#include "engine/ui/canvas.h"

namespace eng {

// The strings are the keys used in scene files, so renaming one changes the file format; the same
// holds for the two records below.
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
      .field("navigation", &SceneSettingsData::navigation)
      .field("targetFrameRate", &SceneSettingsData::targetFrameRate);
}

// Canvases are found among the World's live objects, so the scene's objects must already be in it.
void SceneSettings::apply(const SceneSettingsData& s) {
  data = s;
  Physics::of(world_).setGravity(s.gravity);
  // The rate belongs to the application, so one set by an earlier scene stays in force when this
  // scene leaves it at 0.
  if (s.targetFrameRate > 0) Application::setTargetFrameRate(s.targetFrameRate);
  // Canvases laid out without their own reference size take the scene's.
  for (GameObject* go : world_.liveObjects())
    for (Canvas* c : go->getAll<Canvas>())
      if (c->referenceResolution.x <= 0 || c->referenceResolution.y <= 0)
        c->referenceResolution = s.canvasReferenceResolution;
}

Status SceneSettings::buildNavigation() {
  const NavigationSettings& n = data.navigation;
  if (n.layers.empty()) {
    // A scene without navigation must not keep the mesh of the scene before it.
    if (NavMesh* nav = world_.findModule<NavMesh>()) nav->clear();
    return {};
  }
  // One bit per layer: layers 0 and 3 give 1 | 8 = 9, and a repeated layer changes nothing. Layers
  // must lie in 0-31, since a shift outside the mask's width is undefined.
  uint32_t mask = 0;
  for (int layer : n.layers) mask |= 1u << layer;
  return NavMesh::of(world_).bake(mask, n.agentRadius, n.agentHeight, n.stepHeight, n.maxSlope);
}

}  // namespace eng
