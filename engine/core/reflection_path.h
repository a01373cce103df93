// Fields and methods of live components reached by a text path, for replay events, level
// scripting and tests: "LevelManager.Levels.2.Objective" (the first active LevelManager) or
// "Player/Arm:Excavator.speed" (a component on the object World::find gives for "Player/Arm").
// The replay player and the test helpers call these; errors name the part that was not found.
#pragma once

#include <string>

#include "engine/core/reflect_json.h"
#include "engine/core/result.h"

namespace eng {

class World;

/// Resolves reference texts against a running World: "#<id>" (any live object),
/// "#<id>/Type" (that object's component of a registered type) and object paths
/// ("Player", "Player/Arm") found with World::find.
class LiveReadContext : public ReadContext {
 public:
  explicit LiveReadContext(World& world) : world_(world) {}
  Result<Object*> resolveRef(const std::string& text) override;

 private:
  World& world_;
};

/// Sets the value at `path` ("Type.field", "Type.list.2.field", "Object/Path:Type.field").
/// The whole top-level field is read back through its codec, so the value is checked exactly
/// as a scene file's would be (kinds, enum names, references as "#id" or object paths).
Status setByPath(World& world, const std::string& path, const Json& value);

/// Calls the method at `path` ("Type.Method" or "Object/Path:Type.Method") with an optional
/// bool, number or string argument. "Object/Path:Method" sends it as a message to every
/// component of the object that declares it.
Status callByPath(World& world, const std::string& path, const Json& arg = nullptr);

/// The current value at `path` as JSON, written as a scene file would hold it.
Result<Json> getByPath(World& world, const std::string& path);

}  // namespace eng
