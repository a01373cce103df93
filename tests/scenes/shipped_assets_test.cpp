// Every file the game ships loads without error, and every scene in the build list carries
// the camera and canvas the game's components look for.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/asset_validation.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_writer.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;

// Walks the asset folders and the component registry instead of a fixed list, so a new scene,
// prefab or component type is covered without a change here. The constructor points the asset
// database at the source assets, and the file listing gives paths relative to that same root.
// Scenes and round trips use worlds of their own, so their objects do not mix with the fixture's
// world. Loader errors are passed on as the failure text.
class Shipped : public eng::test::World {
 protected:
  Shipped() { AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS); }

  // Gives the .json files of a folder as sorted paths with forward slashes, relative to the asset
  // root. A missing folder gives an empty list and no failure.
  static std::vector<std::string> files(const std::string& folder, bool recursive) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    fs::path root(ROBODIG_SOURCE_ASSETS);
    if (!fs::is_directory(root / folder)) return out;
    auto add = [&](const fs::directory_entry& e) {
      if (e.is_regular_file() && e.path().extension() == ".json")
        out.push_back(fs::relative(e.path(), root).generic_string());
    };
    if (recursive)
      for (auto& e : fs::recursive_directory_iterator(root / folder)) add(e);
    else
      for (auto& e : fs::directory_iterator(root / folder)) add(e);
    // Directory iteration has no defined order; sorting keeps the order of loads and failures the
    // same on each run.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(Shipped, EverySceneAndPrefabLoads) {
  auto scenes = files("scenes", false);
  // Without this an empty or missing folder would pass, as the loop below would have nothing to
  // load.
  EXPECT_GE(scenes.size(), 4u);
  for (auto& path : scenes) {
    eng::World staging(1, true);
    auto r = SceneLoader::loadFile(staging, path);
    EXPECT_TRUE(r) << r.error();
  }
  for (auto& path : files("prefabs", true)) {
    auto r = AssetDatabase::prefab(path);
    EXPECT_TRUE(r) << r.error();
  }
  // The same check the program's --validate runs, controllers included.
  for (auto& e : validateAssets()) ADD_FAILURE() << e;
}

TEST_F(Shipped, BuildListHoldsTheFourScenesWithCameraAndCanvas) {
  auto list = BuildList::load();
  ASSERT_TRUE(list) << list.error();
  const char* names[] = {"startup", "main menu", "level select", "gameplay"};
  // Either lookup may give null for an unregistered type. Then the camera component check is
  // skipped and the canvas is recognised by its object name instead.
  const TypeInfo* camera = Registry::find("Camera");
  const TypeInfo* canvas = Registry::find("Canvas");
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    const BuildEntry* e = list.value().find(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, names[i]);
    eng::World staging(1, true);
    auto r = SceneLoader::loadFile(staging, e->file);
    ASSERT_TRUE(r) << r.error();
    GameObject* cam = nullptr;
    bool hasCanvas = false;
    for (GameObject* go : staging.liveObjects()) {
      // Both name and tag must match; an object with only one of them does not count as the main
      // camera.
      if (go->name == "Main Camera" && go->tag == "MainCamera") cam = go;
      if (canvas ? go->getByTypeName("Canvas") != nullptr : go->name == "Canvas") hasCanvas = true;
    }
    ASSERT_NE(cam, nullptr);
    if (camera) {
      EXPECT_NE(cam->getByTypeName("Camera"), nullptr);
    }
    EXPECT_TRUE(hasCanvas);
  }
}

TEST_F(Shipped, EveryRegisteredComponentSurvivesWriteAndReload) {
  for (const TypeInfo* t : Registry::all()) {
    // Types that are not components or have no create function cannot be put on an object;
    // Transform is left out because the object already has one.
    if (!t->isComponent || !t->create || t->name == "Transform") continue;
    SCOPED_TRACE(t->name);
    // Written from one world and rebuilt in another, so the reload cannot lean on the original
    // object.
    eng::World a(1, true), b(1, true);
    GameObject& go = a.create("Probe");
    ASSERT_NE(go.addComponent(*t), nullptr);
    Json written = SceneWriter::writeObject(go);
    auto back = SceneLoader::loadObject(b, written, t->name);
    ASSERT_TRUE(back) << back.error() << "\n" << written.dump(2);
    // Comparing the second write with the first shows a value that the loader dropped or changed
    // on the way back.
    EXPECT_EQ(SceneWriter::writeObject(*back.value()), written);
  }
}

}  // namespace
