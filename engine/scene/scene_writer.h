// Writes objects back out in the scene file format, through reflection: for tools that save
// scenes and prefabs, and for the program's --inspect dumps of objects and components.
// Loading what it writes gives the same objects and field values.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/result.h"
#include "engine/core/world.h"
#include "engine/scene/scene_settings.h"

namespace eng {

/// Scene and prefab documents from live objects.
class SceneWriter {
 public:
  /// A scene document of every root object of `world` (inactive ones included). Prefab
  /// instances are written out in full.
  static Json write(const World& world, const std::string& name, const SceneSettingsData& settings);
  /// The object documents of `roots` and their subtrees. References to objects inside are
  /// "#id"; to a prefab root, its path; to anything else, null.
  static Json writeObjects(const std::vector<GameObject*>& roots);
  /// One object tree in the prefab file form.
  static Json writeObject(const GameObject& root);
  /// `doc` as the scene files are written: two spaces of indent, a list of numbers (a vector,
  /// a colour) on one line.
  static std::string text(const Json& doc);
  /// Writes text(doc) to a file, replacing it only once it is complete.
  static Status save(const Json& doc, const std::string& filePath);
};

/// JSON of an object (with its components and, if `children`, its subtree) for inspection.
/// Ids are the objects' engine ids and references read "#<engine id>" ("#<id>/Type" for a
/// component).
Json dumpObject(const GameObject& go, bool children = true);
/// JSON of one component: its type, enabled switch and every described field.
Json dumpComponent(const Component& c);

}  // namespace eng
