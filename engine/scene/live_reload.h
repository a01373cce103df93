// Applies asset files changed on disk to a running World, for designers who edit while the
// game runs (--watch). Each changed file is validated first, the way --validate checks it;
// one that fails is not applied: the error (file, line, column, what) is logged and kept for
// the overlay, and the last good version stays. A good scene or prefab rebuilds the active
// scene from its files, so placed copies of a prefab take its new values; the game keeps what
// the player would lose (through the hooks). A good animator controller restarts the animators
// that run it; a texture or sound is replaced in place.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/json_tree.h"
#include "engine/core/result.h"
#include "engine/core/world.h"

namespace eng {

/// Reloads changed assets into one World.
class LiveReload {
 public:
  /// What the game keeps across a rebuild: `keep` runs before the old scene goes, `restore`
  /// after the first step of the new one (when its components have started).
  struct Hooks {
    std::function<Json(World&)> keep;
    std::function<void(World&, const Json&)> restore;
  };

  explicit LiveReload(World& world, Hooks hooks = {}) : world_(world), hooks_(std::move(hooks)) {}

  /// Takes the asset paths (relative to the assets folder) that changed on disk. Files of
  /// kinds the game does not load (and files it never loaded) are skipped.
  void changed(const std::vector<std::string>& assetPaths);
  /// Call after each step of the World: finishes a rebuild by giving back what was kept.
  void afterStep();

  /// The last file that failed validation, with its error; empty once a later change applied.
  const std::string& lastError() const { return lastError_; }
  /// How many changes were applied so far.
  int applied() const { return applied_; }

 private:
  Status validate(const std::string& path) const;
  Status apply(const std::string& path);
  Status rebuildScene();
  Status reloadAsset(const std::string& path);

  World& world_;
  Hooks hooks_;
  std::string lastError_;
  int applied_ = 0;
  bool restorePending_ = false;
  Json kept_;
};

}  // namespace eng
