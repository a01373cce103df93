// Process-wide cache of everything loaded from the assets folder: prefabs (kept as templates
// in one container World for the whole run), and every other asset kind through the loader
// its module registered with AssetLoaders::set. The scene loader and the SceneManager go
// through it, so each file is read once however many scenes use it.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/result.h"
#include "engine/core/world.h"

namespace eng {

/// Loaded-once assets, shared by every World of the process.
class AssetDatabase {
 public:
  /// Sets the assets folder (also for AssetLoaders) and forgets everything cached from the
  /// old one.
  static void setRoot(const std::string& folder);
  static const std::string& root();

  /// Full file path of an asset path (relative, no "..").
  static Result<std::string> resolve(const std::string& assetPath);
  /// True if the asset file exists.
  static bool exists(const std::string& assetPath);
  /// The whole text of an asset file (at most kMaxTextBytes).
  static Result<std::string> readText(const std::string& assetPath);
  /// Text assets past this size are refused rather than read into memory.
  static constexpr size_t kMaxTextBytes = size_t(256) << 20;

  /// The root object of the prefab file at `assetPath`, loaded on first use into the prefab
  /// container World (it never runs callbacks; instantiate copies from it).
  static Result<GameObject*> prefab(const std::string& assetPath);
  /// Asset path of a prefab root, or "" if `go` is not one.
  static std::string prefabPath(const GameObject* go);
  /// The container World that holds every loaded prefab.
  static World& prefabWorld();

  /// An asset of the kind `type`, loaded once through its registered loader.
  static Result<std::shared_ptr<void>> load(const std::string& assetPath, std::type_index type);
  template <class T>
  static Result<Asset<T>> load(const std::string& assetPath) {
    auto r = load(assetPath, typeid(T));
    if (!r) return Error{r.error()};
    return Asset<T>{assetPath, std::static_pointer_cast<T>(r.value())};
  }

  /// Forgets every cached asset and prefab (prefab roots held in Refs read as null).
  static void clear();
  /// The kinds under which `assetPath` is cached (none when it was never loaded).
  static std::vector<std::type_index> cachedKinds(const std::string& assetPath);
  /// The cached asset of `assetPath` and `type`, or null.
  static std::shared_ptr<void> cached(const std::string& assetPath, std::type_index type);
  /// Puts `asset` in the cache in place of what `assetPath` held as `type` (a reload).
  static void replace(const std::string& assetPath, std::type_index type, std::shared_ptr<void> asset);
};

}  // namespace eng
