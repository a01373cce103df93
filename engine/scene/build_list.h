// The build list (assets/build.json): which scene files the game ships, by index and name.
// The SceneManager looks scenes up in it; --validate checks it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/result.h"

namespace eng {

/// One scene of the build.
struct BuildEntry {
  int index = -1;    ///< build index, 0 is opened at launch
  std::string name;  ///< scene name ("main menu")
  std::string file;  ///< scene file, relative to the assets folder
};

/// Scenes of the build, by index and name.
class BuildList {
 public:
  /// Reads a build list document: {"scenes": [{"index", "name", "file"}, ...]}; indices and
  /// names must be unique.
  static Result<BuildList> fromJson(const Json& doc, const std::string& file);
  /// Reads `assetPath` (default "build.json") under the assets folder.
  static Result<BuildList> load(const std::string& assetPath = "build.json");

  const BuildEntry* find(int index) const;
  const BuildEntry* find(const std::string& name) const;
  const std::vector<BuildEntry>& entries() const { return entries_; }

 private:
  std::vector<BuildEntry> entries_;
};

}  // namespace eng
