// Bounds of the scene and prefab loader: total nesting across prefabs that place prefabs,
// objects per file, and asset links that lead out of the assets folder. Each broken input is
// an error naming the file and the place, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/scene_test_types.h"

namespace scenetest {
namespace {
using namespace eng;
using Limits = Assets;

// An object with `levels` levels of single children below it; the deepest one is `leaf`.
std::string nested(int levels, const std::string& leaf) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
  s += leaf;
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

std::string prefabPath(int i) { return "prefabs/p" + std::to_string(i) + ".json"; }

int depthOf(const Transform& t) {
  int d = 0;
  for (int i = 0; i < t.childCount(); ++i) d = std::max(d, 1 + depthOf(*t.child(i)));
  return d;
}

// `count` prefabs of `levels` levels each; the deepest object of each places the next one.
#define WRITE_CHAIN(count, levels)                                                                          \
  for (int i = 0; i < (count); ++i)                                                                         \
    write(prefabPath(i), nested((levels), i + 1 < (count) ? R"({"prefab": ")" + prefabPath(i + 1) + R"("})" \
                                                          : std::string(R"({"name": "End"})")));

TEST_F(Limits, NestingIsBoundedAcrossPrefabsThatPlacePrefabs) {
  struct Case {
    const char* name;
    int prefabs, levels;  // a chain of prefabs, each that many levels deep
    int sceneLevels;      // the scene places the first prefab this deep
    bool preload;         // the chain's first prefab is loaded (and cached) before the scene
    bool loads;
  };
  const Case cases[] = {
      {"24 prefabs of 100 levels", 24, 100, 0, false, false},
      {"3 prefabs of 60 levels", 3, 60, 0, false, true},
      {"3 prefabs of 67 levels", 3, 67, 0, false, false},
      {"a cached 150-level prefab placed 60 levels down", 2, 75, 60, true, false},
      {"a cached 150-level prefab placed 20 levels down", 2, 75, 20, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetDatabase::clear();
    WRITE_CHAIN(c.prefabs, c.levels)
    if (c.preload) {
      ASSERT_TRUE(AssetDatabase::prefab(prefabPath(0)));
    }
    const std::string scene =
        R"({"objects": [)" + nested(c.sceneLevels, R"({"prefab": ")" + prefabPath(0) + R"("})") + "]}";
    auto r = SceneLoader::loadText(world, scene, "scenes/deep.json");
    ASSERT_EQ(bool(r), c.loads) << (r ? "" : r.error());
    if (r) {
      EXPECT_LE(depthOf(r.value().roots[0]->transform()), 200);
      world.clear();
      continue;
    }
    EXPECT_EQ(r.error().rfind("scenes/deep.json: /objects/0", 0), 0u) << r.error();
    EXPECT_NE(r.error().find("nested deeper than 200 levels"), std::string::npos) << r.error();
    EXPECT_TRUE(world.roots().empty()) << "nothing of a failed load stays";
  }
}

TEST_F(Limits, ObjectsPerFileAreBoundedPrefabCopiesIncluded) {
  std::string thousand = R"({"name": "Crowd", "children": [)";
  for (int i = 0; i < 999; ++i) thousand += std::string(i ? "," : "") + "{}";
  write("prefabs/crowd.json", thousand + "]}");
  auto roots = [](int n, const std::string& each) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + each;
    return s + "]}";
  };
  struct Case {
    const char* name;
    std::string scene;
    const char* place;  // "" when the scene loads
  };
  const Case cases[] = {
      {"100000 empty objects", roots(100000, "{}"), ""},
      {"100001 empty objects", roots(100001, "{}"), "scenes/many.json: /objects: more than 100000 objects"},
      {"100 copies of a 1000-object prefab", roots(100, R"({"prefab": "prefabs/crowd.json"})"), ""},
      {"101 copies", roots(101, R"({"prefab": "prefabs/crowd.json"})"), "scenes/many.json: /objects/100: more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = SceneLoader::loadText(world, c.scene, "scenes/many.json");
    EXPECT_EQ(bool(r), *c.place == 0) << (r ? "" : r.error());
    if (!r) {
      EXPECT_EQ(r.error().rfind(c.place, 0), 0u) << r.error();
    }
    world.clear();
  }
}

TEST_F(Limits, AnAssetLinkThatLeadsOutOfTheFolderIsRefused) {
  namespace fs = std::filesystem;
  const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside.json");
  std::ofstream(outside) << R"({"name": "Outside"})";
  write("prefabs/real.json", R"({"name": "Inside"})");
  fs::create_directories(dir / "linked");
  fs::create_symlink(outside, dir / "prefabs/out.json");
  fs::create_symlink(dir / "prefabs/real.json", dir / "prefabs/in.json");
  fs::create_directory_symlink(outside.parent_path(), dir / "linked/up");
  struct Case {
    std::string path;
    bool loads;
  };
  const Case cases[] = {{"prefabs/real.json", true},
                        {"prefabs/in.json", true},
                        {"prefabs/out.json", false},
                        {"linked/up/" + outside.filename().string(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = AssetDatabase::prefab(c.path);
    EXPECT_EQ(bool(r), c.loads) << (r ? "" : r.error());
    if (!r) {
      EXPECT_NE(r.error().find("leads outside the assets folder"), std::string::npos) << r.error();
    }
  }
  fs::remove(outside);
}

}  // namespace
}  // namespace scenetest
