// The per-scene settings a scene file carries (gravity, lighting, fog, UI reference size,
// navigation build), kept on the World as a module so that physics, rendering, UI and
// navigation read them. The SceneManager fills and applies them on every scene load.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/result.h"
#include "engine/core/world.h"

namespace eng {

/// Distance fog.
struct FogSettings {
  bool enabled = false;              ///< fog drawn at all
  Color color{0.5f, 0.5f, 0.5f, 1};  ///< fog colour
  float density = 0.01f;             ///< exponential density, 0-1 per metre
  float start = 0;                   ///< metres from the camera where linear fog begins
  float end = 300;                   ///< metres where linear fog is full
  static void describe(Describe<FogSettings>& d);
};

/// How the scene's navigation mesh is built.
struct NavigationSettings {
  std::vector<int> layers;   ///< physics layers (0-31) whose static colliders are walkable ground; empty: no mesh
  float agentRadius = 0.5f;  ///< metres, > 0
  float agentHeight = 2;     ///< metres, > 0
  float maxSlope = 45;       ///< degrees, 0-90
  float stepHeight = 0.4f;   ///< metres an agent climbs
  static void describe(Describe<NavigationSettings>& d);
};

/// Everything a scene file's "settings" holds.
struct SceneSettingsData {
  Vec3 gravity{0, -9.81f, 0};                  ///< m/s²
  Color ambientLight{0.25f, 0.25f, 0.25f, 1};  ///< ambient light colour
  Color skyColor{0.53f, 0.81f, 0.92f, 1};      ///< clear colour of the sky
  FogSettings fog;
  Vec2 canvasReferenceResolution{1280, 720};  ///< pixels the UI is laid out for
  NavigationSettings navigation;
  /// Frames per second the scene asks the application for when it loads; 0 leaves the
  /// current request as it is (a scene whose per-frame steps assume a rate sets it).
  int targetFrameRate = 0;
  static void describe(Describe<SceneSettingsData>& d);
};

/// The active scene's settings on a World: `SceneSettings::of(world).data`.
class SceneSettings : public WorldModule {
 public:
  explicit SceneSettings(World& world) : world_(world) {}
  static SceneSettings& of(World& world) { return world.module<SceneSettings>(); }

  SceneSettingsData data;

  /// Stores `s` and hands it to the modules that use it: gravity to physics, the reference
  /// resolution to canvases that have none of their own.
  void apply(const SceneSettingsData& s);
  /// Builds the scene's navigation mesh (NavMesh) from its static colliders on the chosen
  /// layers; nothing when no layer is chosen. The SceneManager calls it once the new
  /// scene's objects are awake, so that their colliders exist.
  Status buildNavigation();

 private:
  World& world_;
};

}  // namespace eng
