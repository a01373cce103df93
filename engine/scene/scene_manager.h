// Switches the World between the scenes of the build list (assets/build.json). Game code
// asks for a scene by index or name; the switch happens at the end of the frame: the old
// scene's objects are destroyed (onDisable, onDestroy), process-wide state stays, and the
// new scene's objects wake once all their fields are set. The program loads the first scene
// with loadNow and hooks --trace onto the scene-loaded listeners.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace eng {

/// A scene of the build list.
struct SceneInfo {
  int index = -1;    ///< build index; -1 before any scene is loaded
  std::string name;  ///< name in the build list
  std::string file;  ///< scene file under the assets folder
  bool isValid() const { return index >= 0; }
};

/// A scene being loaded over several frames. Progress rises to 0.9 while the file is read,
/// parsed and built aside; the scene replaces the running one at the end of a later frame
/// once `allowSceneActivation` is true, and progress then reads 1.
class SceneLoadOperation {
 public:
  /// 0-1: 0.9 once the scene is ready to activate, 1 once it is active.
  float progress() const { return progress_; }
  /// True once the scene is active, or the load failed.
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const SceneInfo& scene() const { return scene_; }
  /// While false, a ready scene waits (at progress 0.9) instead of replacing the running one.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  enum class Stage { Read, Parse, Build, Ready };
  SceneInfo scene_;
  Stage stage_ = Stage::Read;
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
  std::ifstream in_;
  size_t size_ = 0, chunk_ = 1;
  std::string text_;
  std::unique_ptr<JsonTree> tree_;
  std::unique_ptr<World> staging_;
  LoadedScene loaded_;
  long long readyFrame_ = 0;
};

/// Scene switching for one World: `SceneManager::of(world)`.
class SceneManager : public WorldModule {
 public:
  explicit SceneManager(World& world) : world_(world) {}
  static SceneManager& of(World& world) { return world.module<SceneManager>(); }

  /// Replaces the running scene at the end of this frame. A scene not in the build list
  /// logs an error line and changes nothing; so does a scene file that fails to load.
  void load(int index);
  void load(const std::string& name);
  /// Starts loading over the coming frames (at least three before it can activate).
  /// For a scene not in the build list the operation is done at once and failed.
  std::shared_ptr<SceneLoadOperation> loadAsync(int index);
  std::shared_ptr<SceneLoadOperation> loadAsync(const std::string& name);
  /// Replaces the running scene now (program start, tests, tools). The error names the file
  /// and the place; on error the running scene stays.
  Status loadNow(int index);
  Status loadNow(const std::string& name);

  /// The scene running now (index -1 before the first load).
  const SceneInfo& activeScene() const { return active_; }

  /// Called after every scene switch, once the new scene is awake; returns an id.
  static int addLoadedListener(std::function<void(World&, const SceneInfo&)> fn);
  static void removeLoadedListener(int id);

  void onEndOfFrame() override;
  /// After every other module's end of frame.
  int order() const override { return 1000; }

 private:
  Result<SceneInfo> lookup(const std::optional<int>& index, const std::string& name) const;
  void requestLoad(const std::optional<int>& index, const std::string& name);
  std::shared_ptr<SceneLoadOperation> requestAsync(const std::optional<int>& index, const std::string& name);
  Status loadScene(const SceneInfo& info);
  void activate(const SceneInfo& info, World& staging, const LoadedScene& loaded);
  void advance(SceneLoadOperation& op);

  World& world_;
  SceneInfo active_;
  std::optional<SceneInfo> pending_;
  std::vector<std::shared_ptr<SceneLoadOperation>> async_;
};

}  // namespace eng
