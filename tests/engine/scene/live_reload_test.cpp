/*
 * Checks that a running scene follows edits to its files and survives bad ones. The fixture loads
 * a small level; each test then writes files, passes asset paths to changed() and compares the
 * live objects with applied() and lastError(). Game state takes a longer way round: it is captured
 * for the rebuild and handed back only by afterStep().
 */
#include "engine/scene/live_reload.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_test_types.h"

namespace scenetest {
namespace {
using namespace eng;

// A level with two placed copies of one prefab, as a designer edits it while it runs.
class Live : public Assets {
 protected:
  // The files must be on disk before loadNow(0), which finds the scene through index 0 of
  // build.json.
  Live() {
    write("build.json", R"({"scenes": [{"index": 0, "name": "yard", "file": "scenes/yard.json"}]})");
    write("prefabs/crate.json", R"({"name": "Crate", "components": [{"type": "Buddy", "value": 6}]})");
    write("scenes/yard.json", R"({"objects": [
      {"name": "CrateA", "prefab": "prefabs/crate.json"},
      {"name": "CrateB", "prefab": "prefabs/crate.json", "position": [3, 0, 0]},
      {"name": "Clock", "components": [{"type": "Probe", "count": 0}]}]})");
    EXPECT_TRUE(SceneManager::of(world).loadNow(0));
  }
  // Gives -1 for a missing object or one without a Buddy, so a lost crate can't pass for a value
  // of 6, 7 or 9.
  int value(const char* name) {
    GameObject* go = world.find(name);
    return go && go->get<Buddy>() ? go->get<Buddy>()->value : -1;
  }
};

TEST_F(Live, AChangedPrefabReachesEveryPlacedCopyAndTheGameKeepsWhatItAsked) {
  // The game keeps the clock's count across the rebuild and gives it back after a step.
  LiveReload live(world, {[](eng::World& w) { return Json{{"count", w.find("Clock")->get<Probe>()->count}}; },
                          [](eng::World& w, const Json& j) { w.find("Clock")->get<Probe>()->count = j["count"].get<int>(); }});
  world.find("Clock")->get<Probe>()->count = 41;
  write("prefabs/crate.json", R"({"name": "Crate", "components": [{"type": "Buddy", "value": 9}]})");
  live.changed({"prefabs/crate.json"});
  EXPECT_EQ(live.applied(), 1);
  EXPECT_EQ(live.lastError(), "");
  EXPECT_EQ(value("CrateA"), 9);
  EXPECT_EQ(value("CrateB"), 9);
  EXPECT_EQ(world.find("CrateB")->transform().position(), Vec3(3, 0, 0)) << "the scene's own override stays";
  // The rebuilt clock starts from the 0 in yard.json; the captured 41 still waits for afterStep().
  EXPECT_EQ(world.find("Clock")->get<Probe>()->count, 0) << "not before the new scene has stepped";
  step();
  live.afterStep();
  EXPECT_EQ(world.find("Clock")->get<Probe>()->count, 41);
}

TEST_F(Live, ABrokenFileIsNotAppliedAndSaysWhereItIsWrong) {
  LiveReload live(world);
  struct Case {
    const char* what;
    const char* path;
    const char* text;
    const char* error;
  } cases[] = {
      {"a syntax error", "prefabs/crate.json", "{\"name\": \"Crate\",, }", "prefabs/crate.json: line 1"},
      {"an unknown field", "prefabs/crate.json", R"({"name": "Crate", "components": [{"type": "Buddy", "valeu": 9}]})",
       "valeu"},
      {"a scene with an unknown type", "scenes/yard.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
       "Nope"},
  };
  // Broken files stay on disk from one case to the next while the fixture's scene keeps running,
  // so applied() must still be 0 after the last case.
  for (const Case& c : cases) {
    write(c.path, c.text);
    live.changed({c.path});
    EXPECT_NE(live.lastError().find(c.error), std::string::npos) << c.what << ": " << live.lastError();
    EXPECT_EQ(live.applied(), 0) << c.what;
    EXPECT_EQ(value("CrateA"), 6) << c.what << ": the last good version keeps running";
    EXPECT_NE(world.find("Clock"), nullptr) << c.what;
  }
  // Mended, the next save applies and the error goes.
  write("prefabs/crate.json", R"({"name": "Crate", "components": [{"type": "Buddy", "value": 7}]})");
  write("scenes/yard.json", R"({"objects": [{"name": "CrateA", "prefab": "prefabs/crate.json"}]})");
  // The loop left both files broken, so one call names both. The 7 shows the new prefab arrived,
  // the missing CrateB the new scene.
  live.changed({"prefabs/crate.json", "scenes/yard.json"});
  EXPECT_EQ(live.lastError(), "");
  EXPECT_EQ(value("CrateA"), 7);
  EXPECT_EQ(world.find("CrateB"), nullptr);
}

TEST_F(Live, FilesTheGameNeverLoadedChangeNothing) {
  LiveReload live(world);
  // A rebuild would put the count back to the 0 in yard.json, so a surviving 5 shows none
  // happened.
  world.find("Clock")->get<Probe>()->count = 5;
  write("anim/never_loaded.json", "not even json");
  live.changed({"notes/todo.txt", "anim/never_loaded.json", "textures/never_loaded.png"});
  EXPECT_EQ(live.applied(), 0);
  EXPECT_EQ(live.lastError(), "");
  EXPECT_EQ(world.find("Clock")->get<Probe>()->count, 5) << "no rebuild";
}

}  // namespace
}  // namespace scenetest
