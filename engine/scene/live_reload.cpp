/*
 * Applies a batch of changed asset paths to the running World. Each path is sorted by kind and
 * validated by a trial load whose result is thrown away; then a texture, sound or controller is
 * swapped at once, while scenes and prefabs only ask for one rebuild at the end of the batch.
 * rebuildScene() saves the game's state through the keep hook, and afterStep() hands it back, so
 * the owner must call afterStep() after each step of the World.
 */
#include "engine/scene/live_reload.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace eng {

namespace {

enum class Kind { None, Scene, Prefab, Controller, Texture, Sound };

// rfind with position 0 is a starts-with test. "prefabs/a.json" is a Prefab, while "build.json"
// lies in none of the three folders and is None; images and sounds count in any folder.
Kind kindOf(const std::string& path) {
  auto under = [&](const char* folder) { return path.rfind(folder, 0) == 0; };
  if (path.ends_with(".json")) {
    if (under("scenes/")) return Kind::Scene;
    if (under("prefabs/")) return Kind::Prefab;
    if (under("anim/")) return Kind::Controller;
    return Kind::None;
  }
  if (path.ends_with(".png")) return Kind::Texture;
  if (path.ends_with(".wav")) return Kind::Sound;
  return Kind::None;
}

}  // namespace

void LiveReload::changed(const std::vector<std::string>& assetPaths) {
  bool rebuild = false;
  for (const std::string& path : assetPaths) {
    const Kind kind = kindOf(path);
    if (kind == Kind::None) continue;
    // Scenes and prefabs are let through because cachedKinds() looks only at the assets map, where
    // prefab() does not store its roots.
    if (kind != Kind::Scene && kind != Kind::Prefab && AssetDatabase::cachedKinds(path).empty()) continue;
    if (Status ok = validate(path); !ok) {
      lastError_ = ok.error();
      logError("watch: not applied, the last good version stays: " + lastError_);
      continue;
    }
    if (kind == Kind::Scene || kind == Kind::Prefab) {
      rebuild = true;  // once, after every file of the batch is checked
      log("watch: " + path + " changed");
      continue;
    }
    if (Status s = reloadAsset(path); !s) {
      lastError_ = s.error();
      logError("watch: " + lastError_);
      continue;
    }
    lastError_.clear();
    ++applied_;
    log("watch: reloaded " + path);
  }
  // Three prefabs saved together cause one rebuild, which adds one to applied_.
  if (!rebuild) return;
  if (Status s = rebuildScene(); !s) {
    lastError_ = s.error();
    logError("watch: " + lastError_);
    return;
  }
  lastError_.clear();
  ++applied_;
}

Status LiveReload::validate(const std::string& path) const {
  switch (kindOf(path)) {
    case Kind::Scene: {
      World staging(1, true);
      auto r = SceneLoader::loadFile(staging, path);
      return r ? Status{} : Status{Error{r.error()}};
    }
    case Kind::Prefab: {
      // Loaded from the text instead of through AssetDatabase::prefab(), which would answer with
      // the cached root and not look at the changed file.
      auto text = AssetDatabase::readText(path);
      if (!text) return Error{text.error()};
      World staging(1, true);
      auto r = SceneLoader::loadObjectText(staging, text.value(), path);
      return r ? Status{} : Status{Error{r.error()}};
    }
    case Kind::Controller:
    case Kind::Texture:
    case Kind::Sound:
      // The loaders are called directly, past the cache, so a file that fails leaves the cached
      // version in place.
      for (std::type_index type : AssetDatabase::cachedKinds(path))
        if (auto r = AssetLoaders::load(path, type); !r) return Error{r.error()};
      return {};
    case Kind::None:
      break;
  }
  return {};
}

Status LiveReload::reloadAsset(const std::string& path) {
  for (std::type_index type : AssetDatabase::cachedKinds(path)) {
    auto fresh = AssetLoaders::load(path, type);
    if (!fresh) return Error{fresh.error()};
    std::shared_ptr<void> old = AssetDatabase::cached(path, type);
    if (type == typeid(Texture)) {
      // In place, so every holder of the texture draws the new pixels; the view uploads it
      // again because it no longer has a handle for it.
      auto& t = *static_cast<Texture*>(old.get());
      auto& n = *static_cast<Texture*>(fresh.value().get());
      t.width = n.width;
      t.height = n.height;
      t.pixels = std::move(n.pixels);
      t.gpuHandle = 0;
      ++t.revision;
    } else if (type == typeid(AudioClip)) {
      // Assigned into the old object, so holders of the clip get the new sound without a change to
      // the cache entry.
      auto& c = *static_cast<AudioClip*>(old.get());
      c = std::move(*static_cast<AudioClip*>(fresh.value().get()));
    } else if (type == typeid(AnimatorController)) {
      // A running animator holds states of its controller: those that run it start again
      // with the new one.
      AssetDatabase::replace(path, type, fresh.value());
      // Running animators still hold the old controller object after replace(), so they are found
      // by comparing the asset path and given the new one.
      Asset<AnimatorController> next{path, std::static_pointer_cast<AnimatorController>(fresh.value())};
      for (GameObject* go : world_.liveObjects())
        for (Animator* a : go->getAll<Animator>())
          if (a->controller.path == path) a->setController(next);
    } else {
      // For other kinds only the cache entry changes; present holders keep the old object until
      // they ask for the asset again.
      AssetDatabase::replace(path, type, fresh.value());
    }
  }
  return {};
}

Status LiveReload::rebuildScene() {
  SceneManager& scenes = SceneManager::of(world_);
  const SceneInfo active = scenes.activeScene();
  // Tested before anything is kept or cleared, so a refusal leaves the scene and the cache as they
  // were.
  if (!active.isValid()) return Error{"only scenes of the build list are rebuilt; restart to see this change"};
  // Must run while the old scene's objects still exist; without a hook the kept value is a null
  // Json.
  kept_ = hooks_.keep ? hooks_.keep(world_) : Json();
  // Prefabs nest in prefabs and scenes: everything is read again from the files.
  AssetDatabase::clear();
  if (Status s = scenes.loadNow(active.index); !s) return s;
  // Without a restore hook the flag stays false, as calling an empty std::function in afterStep()
  // would throw.
  restorePending_ = bool(hooks_.restore);
  log("watch: rebuilt scene " + std::to_string(active.index) + " (\"" + active.name + "\")");
  return {};
}

void LiveReload::afterStep() {
  if (!restorePending_) return;
  // Lowered before the call, so the hook runs once per rebuild and a rebuild started inside it can
  // raise the flag again.
  restorePending_ = false;
  hooks_.restore(world_, kept_);
}

}  // namespace eng
