/*
 * Serves assets by path from one process-wide Cache and reads files only on a miss. prefab() and
 * load() first resolve the path as given, then normalise it with key() so that different spellings
 * share an entry, and they store successes only, so a failed load is tried again on the next call.
 * Prefabs go as text through SceneLoader into a container World, with one map from path to root
 * and another from root id back to path. Other assets come from the loader registered for their
 * type.
 */
#include "engine/scene/asset_database.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/core/process.h"
#include "engine/scene/scene_loader.h"

namespace eng {
namespace {

struct Cache {
  std::unique_ptr<World> prefabs;
  std::map<std::string, Ref<GameObject>> prefabRoots;
  // Reverse of prefabRoots, keyed by the root's id, so prefabPath() needs no search and a child
  // object of a prefab gives "".
  std::unordered_map<ObjectId, std::string> prefabPaths;
  std::set<std::string> loadingPrefabs;  // to catch a prefab that contains itself
  // The type is part of the key, so one file can be cached as several kinds side by side.
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assets;
  void processReset() {}  // AssetDatabase::clear() forgets it when the assets folder changes
};

// A process object, never destroyed: its prefab World outlives nothing it depends on.
Cache& cache() { return processObject<Cache>(); }

// "prefabs/./a.json" and "prefabs/a.json" are one asset.
std::string key(const std::string& assetPath) {
  return std::filesystem::path(assetPath).lexically_normal().generic_string();
}

// Prefabs inside prefabs deeper than this are taken for a loop the path check missed.
constexpr size_t kMaxPrefabNesting = 32;

}  // namespace

void AssetDatabase::setRoot(const std::string& folder) {
  // Setting the same folder again keeps the cache; the comparison is on the text of the path.
  if (folder != AssetLoaders::root()) clear();
  AssetLoaders::setRoot(folder);
}

const std::string& AssetDatabase::root() { return AssetLoaders::root(); }

Result<std::string> AssetDatabase::resolve(const std::string& assetPath) { return AssetLoaders::resolve(assetPath); }

bool AssetDatabase::exists(const std::string& assetPath) {
  auto p = resolve(assetPath);
  std::error_code ec;
  return p && std::filesystem::is_regular_file(p.value(), ec);
}

Result<std::string> AssetDatabase::readText(const std::string& assetPath) {
  auto p = resolve(assetPath);
  if (!p) return Error{p.error()};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p.value(), ec))
    return Error{"missing asset file '" + assetPath + "' (" + p.value() + ")"};
  if (std::filesystem::file_size(p.value(), ec) > kMaxTextBytes)
    return Error{"the asset file '" + assetPath + "' is larger than " + std::to_string(kMaxTextBytes >> 20) + " MB"};
  std::ifstream in(p.value(), std::ios::binary);
  if (!in) return Error{"cannot open the asset file '" + assetPath + "' (" + p.value() + ")"};
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return Error{"cannot read the asset file '" + assetPath + "'"};
  return s.str();
}

World& AssetDatabase::prefabWorld() {
  auto& c = cache();
  if (!c.prefabs) c.prefabs = std::make_unique<World>(1, true);
  return *c.prefabs;
}

Result<GameObject*> AssetDatabase::prefab(const std::string& path) {
  auto& c = cache();
  // Checked before key(), because normalising folds ".." away: "x/../a.json" would become "a.json"
  // and pass the rule against "..".
  if (auto ok = resolve(path); !ok) return Error{ok.error()};
  const std::string assetPath = key(path);
  // A Ref that has gone null counts as a miss, and the prefab is loaded again.
  if (auto it = c.prefabRoots.find(assetPath); it != c.prefabRoots.end() && it->second) return it->second.get();
  // The set holds the prefabs whose loading has begun but not ended. If loading a.json asks for
  // b.json and that asks for a.json again, the third call finds a.json here and stops the
  // recursion.
  if (c.loadingPrefabs.count(assetPath)) return Error{"the prefab '" + assetPath + "' contains itself"};
  if (c.loadingPrefabs.size() >= kMaxPrefabNesting)
    return Error{"prefabs nested deeper than " + std::to_string(kMaxPrefabNesting) + " levels at '" + assetPath + "'"};
  auto text = readText(assetPath);
  if (!text) return Error{text.error()};
  c.loadingPrefabs.insert(assetPath);
  auto root = SceneLoader::loadObjectText(prefabWorld(), text.value(), assetPath);
  // Erased before the error check; a name left behind by a failed load would make the next attempt
  // report that the prefab contains itself.
  c.loadingPrefabs.erase(assetPath);
  if (!root) return Error{root.error()};
  c.prefabRoots[assetPath] = root.value();
  c.prefabPaths[root.value()->id()] = assetPath;
  return root.value();
}

std::string AssetDatabase::prefabPath(const GameObject* go) {
  if (!go) return {};
  auto& c = cache();
  auto it = c.prefabPaths.find(go->id());
  return it == c.prefabPaths.end() ? std::string() : it->second;
}

Result<std::shared_ptr<void>> AssetDatabase::load(const std::string& path, std::type_index type) {
  auto& c = cache();
  if (auto ok = resolve(path); !ok) return Error{ok.error()};
  const std::string assetPath = key(path);
  auto cacheKey = std::make_pair(assetPath, type);
  if (auto it = c.assets.find(cacheKey); it != c.assets.end()) return it->second;
  auto p = resolve(assetPath);
  if (!p) return Error{p.error()};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p.value(), ec))
    return Error{"missing asset file '" + assetPath + "' (" + p.value() + ")"};
  auto r = AssetLoaders::load(assetPath, type);
  if (!r) return Error{r.error()};
  // A null must not be cached: later calls would count it as a hit and hand out an asset with no
  // object behind it.
  if (!r.value()) return Error{"the asset '" + assetPath + "' loaded as nothing"};
  c.assets[cacheKey] = r.value();
  return r.value();
}

void AssetDatabase::clear() {
  auto& c = cache();
  // Assets already handed out live on through their shared pointers, but raw pointers from
  // prefab() must not be used once the container World is reset.
  c.prefabRoots.clear();
  c.prefabPaths.clear();
  c.assets.clear();
  c.prefabs.reset();
}

std::vector<std::type_index> AssetDatabase::cachedKinds(const std::string& path) {
  // The kinds are returned as a copy, so a caller may call replace() while walking them, as
  // LiveReload does.
  std::vector<std::type_index> kinds;
  const std::string assetPath = key(path);
  for (auto& [k, v] : cache().assets)
    if (k.first == assetPath) kinds.push_back(k.second);
  return kinds;
}

std::shared_ptr<void> AssetDatabase::cached(const std::string& path, std::type_index type) {
  auto& assets = cache().assets;
  auto it = assets.find(std::make_pair(key(path), type));
  return it == assets.end() ? nullptr : it->second;
}

void AssetDatabase::replace(const std::string& path, std::type_index type, std::shared_ptr<void> asset) {
  // Adds the entry if there was none. Whoever holds the old pointer keeps the old object; only
  // later lookups see the new one.
  cache().assets[std::make_pair(key(path), type)] = std::move(asset);
}

}  // namespace eng
