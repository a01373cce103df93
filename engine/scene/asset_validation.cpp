#include "engine/scene/asset_validation.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/anim/animator_contract.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene_loader.h"

namespace eng {
namespace {

/// Asset paths (relative to the root, '/'-separated, sorted) of the .json files in `folder`.
std::vector<std::string> jsonFiles(const std::string& folder, bool recursive) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  fs::path root(AssetDatabase::root());
  std::error_code ec;
  // A folder that does not exist yields an empty list, so a project without prefabs reports
  // nothing for them.
  if (!fs::is_directory(root / folder, ec)) return out;
  auto add = [&](const fs::directory_entry& e) {
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(fs::relative(e.path(), root).generic_string());
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      add(*it);
  } else {
    for (auto it = fs::directory_iterator(root / folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      add(*it);
  }
  // Directory iteration has no defined order; sorting keeps the report the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// The names the code uses on each animator the components of `objects` drive, against the
// controllers they were given; each missing name is reported once however many objects share it.
void checkContracts(const std::vector<GameObject*>& objects, const std::string& file, std::set<std::string>& seen,
                    std::vector<std::string>& errors) {
  for (GameObject* go : objects) {
    for (Component* c : go->getAllInChildren<Component>(true)) {
      for (const AnimatorContract& k : animatorContracts(*c)) {
        const AnimatorController* controller = k.controller(*c);
        if (!controller) continue;
        const TypeInfo* t = Registry::of(*c);
        for (std::string& e : checkAnimatorContract(*controller, k, t ? t->name : "component"))
          if (seen.insert(e).second) errors.push_back(e + " (used in " + file + ")");
      }
    }
  }
}

// Every texture a surface of `objects` names is a file under the asset root: a missing one
// would only draw the plain colour, so it is named here with the object that wants it.
void checkTextures(const std::vector<GameObject*>& objects, const std::string& file, std::vector<std::string>& errors) {
  for (GameObject* go : objects) {
    for (MeshRenderer* r : go->getAllInChildren<MeshRenderer>(true)) {
      for (const std::string* tex : {&r->texture, &r->detailTexture})
        if (!tex->empty() && !AssetDatabase::exists(*tex))
          errors.push_back(file + ": object '" + r->gameObject().name + "': missing texture '" + *tex + "'");
    }
  }
}

}  // namespace

std::vector<std::string> validateAssets() {
  std::vector<std::string> errors;
  std::set<std::string> seen;
  auto list = BuildList::load();
  if (!list) {
    errors.push_back(list.error());
  } else {
    for (auto& e : list.value().entries())
      if (!AssetDatabase::exists(e.file))
        errors.push_back("build.json: scene " + std::to_string(e.index) + " (\"" + e.name +
                         "\"): missing scene file '" + e.file + "'");
  }
  for (auto& path : jsonFiles("scenes", false)) {
    World staging(1, true);
    auto r = SceneLoader::loadFile(staging, path);
    if (!r)
      errors.push_back(r.error());
    else {
      checkContracts(r.value().roots, path, seen, errors);
      checkTextures(r.value().roots, path, errors);
    }
  }
  for (auto& path : jsonFiles("prefabs", true)) {
    auto r = AssetDatabase::prefab(path);
    if (!r)
      errors.push_back(r.error());
    else {
      checkContracts({r.value()}, path, seen, errors);
      checkTextures({r.value()}, path, errors);
    }
  }
  for (auto& path : jsonFiles("anim", true)) {
    auto r = AssetDatabase::load<AnimatorController>(path);
    if (!r) errors.push_back(r.error());
  }
  return errors;
}

}  // namespace eng
