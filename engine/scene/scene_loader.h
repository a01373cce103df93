// Reads scene and prefab files (JSON) into a World. The SceneManager calls it when a scene
// is loaded, the AssetDatabase when a prefab is first used, tools and tests directly.
// Every problem in a file is a returned error naming the file and the JSON pointer of the
// bad value; a failed load removes what it had added, so the World is left as it was.
#pragma once

// File format
// -----------
// A scene file:
//   { "name": "gameplay",
//     "settings": { "gravity": [0, -9.81, 0], "ambientLight": "#404040ff",
//                   "skyColor": "#87ceebff",
//                   "fog": { "enabled": false, "color": "#808080ff", "density": 0.01,
//                            "start": 0, "end": 300 },
//                   "canvasReferenceResolution": [800, 480],
//                   "navigation": { "layers": [0], "agentRadius": 0.5, "agentHeight": 2,
//                                   "maxSlope": 45, "stepHeight": 0.4 } },
//     "objects": [ <object>, ... ] }
// Every key of "settings" is optional (see SceneSettings for the defaults).
//
// An object (every key optional except that a prefab instance needs "prefab"):
//   { "id": "cam",            text or whole number, unique in its file; "#cam" refers to it
//     "name": "Main Camera", "tag": "MainCamera", "layer": 0, "active": true,
//     "position": [0, 1, -10], "rotation": [10, 0, 0] (Euler degrees), "scale": [1, 1, 1],
//                             (all three local to the parent)
//     "components": [ { "type": "Camera", "enabled": true, "fieldOfView": 60 }, ... ],
//     "children": [ <object>, ... ] }
// A component entry names a registered type and sets fields by their described names;
// "enabled" switches the component (default true). A field whose name the entry itself uses
// ("type", say) goes in a nested object: {"type": "Light", "fields": {"type": "Point"}}.
// The Transform is not listed: the object's position, rotation and scale are its fields.
//
// A prefab instance:
//   { "prefab": "prefabs/enemy.json", "id": "e1", "name": "Enemy A", "position": [...],
//     "rotation": [...], "scale": [...], "tag": ..., "layer": ..., "active": ...,
//     "overrides": { "EnemyScript": { "health": 50 }, "Body/Turret/MeshRenderer": { ... } },
//     "components": [ ... ], "children": [ ... ] }
// The prefab's objects are copied in; keys given here replace the prefab root's values.
// An override key is a component type on the instance root, or "child/path/Type" for a
// component on a descendant (path of names below the root); each field given replaces that
// field. Extra "components" and "children" are added to the instance root.
//
// A prefab file holds one object (the prefab's root) in the same form; its ids are its own.
//
// Field values: numbers, true/false, strings, [x, y, z] vectors, rotations as Euler degrees,
// colours "#rrggbb", "#rrggbbaa" or [r, g, b(, a)], enums by name or number, lists, nested
// records as objects. References: "#id" (the object or its Transform), "#id/Type" (the first
// component of that type on the object), null (none). A reference without '#' is a prefab
// path and names the prefab's root object (a template to instantiate). Inside a prefab file
// "#id" names that prefab's own objects, and each instance's copies point inside the
// instance. Asset fields (controllers, clips, textures) take a path under the assets folder,
// loaded once through the AssetDatabase.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/json_tree.h"
#include "engine/core/reflect.h"
#include "engine/core/result.h"
#include "engine/core/world.h"
#include "engine/scene/scene_settings.h"

namespace eng {

/// What a successful load produced.
struct LoadedScene {
  std::string name;                                  ///< the file's "name" (scenes)
  SceneSettingsData settings;                        ///< the file's "settings" (scenes)
  std::vector<GameObject*> roots;                    ///< top-level objects, in file order
  std::unordered_map<std::string, GameObject*> ids;  ///< file id -> object
};

/// Reads scene and prefab files into a World.
class SceneLoader {
 public:
  /// Loads the scene file at `assetPath` (relative to the assets folder) into `world`,
  /// adding its objects to those already there. Awake and onEnable run once every field of
  /// every object is set.
  static Result<LoadedScene> loadFile(World& world, const std::string& assetPath);
  /// Loads scene JSON text; `file` names it in error messages.
  static Result<LoadedScene> loadText(World& world, const std::string& text, const std::string& file);
  /// Loads an already parsed scene document.
  static Result<LoadedScene> loadJson(World& world, const Json& doc, const std::string& file);
  /// Loads a scene from a parsed tree (the SceneManager parses a frame before it builds).
  static Result<LoadedScene> loadTree(World& world, const JsonTree& tree, const std::string& file);
  /// Loads one object tree (a prefab file's root object) into `world`.
  static Result<GameObject*> loadObject(World& world, const Json& object, const std::string& file);
  static Result<GameObject*> loadObjectText(World& world, const std::string& text, const std::string& file);
  static Result<GameObject*> loadObjectTree(World& world, const JsonTree& tree, const std::string& file);
};

}  // namespace eng
