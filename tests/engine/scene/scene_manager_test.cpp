/*
 * Checks how scenes from a build list replace one another in a world, at once or at the end of a
 * frame. The fixture writes the list and three scene files into the temporary folder: two that
 * load, and one naming a component type that these tests do not register. Each test loads the
 * first scene with loadNow, asks for another, and compares the world and the active scene before
 * and after. Tests that read the Probe event log clear it after that first load, so that it holds
 * just the switch.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_settings.h"
#include "engine/ui/canvas.h"
#include "tests/engine/scene/scene_test_types.h"

namespace scenetest {
namespace {
using namespace eng;

class Manager : public Assets {
 protected:
  Manager() {
    write("build.json", R"({"scenes": [
      {"index": 0, "name": "first", "file": "scenes/first.json"},
      {"index": 1, "name": "second", "file": "scenes/second.json"},
      {"index": 2, "name": "broken", "file": "scenes/broken.json"}]})");
    write("scenes/first.json", R"({"objects": [{"name": "One", "components": [{"type": "Probe"}]}]})");
    // Two separate trees that refer to each other: the links survive the switch.
    write("scenes/second.json", R"({"settings": {"gravity": [0, -3, 0], "canvasReferenceResolution": [800, 600],
      "navigation": {"layers": [4]}}, "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}]},
      {"name": "Floor", "layer": 4, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Own", "components": [{"type": "Canvas", "referenceResolution": [640, 480]}]},
      {"id": "a", "name": "Two", "components": [{"type": "Probe", "target": "#b", "buddy": "#b/Buddy"}]},
      {"id": "b", "name": "Three", "active": false, "components": [{"type": "Buddy", "value": 6}]}]})");
    write("scenes/broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    // Set here because the Assets constructor has already run and left the pointer null.
    Probe::events = &events;
  }
  SceneManager& scenes() { return SceneManager::of(world); }
  std::vector<std::string> events;
};

TEST_F(Manager, LoadTakesEffectAtTheEndOfTheFrame) {
  ASSERT_TRUE(scenes().loadNow(0));
  EXPECT_EQ(scenes().activeScene().index, 0);
  events.clear();
  std::vector<std::string> loads;
  int id = SceneManager::addLoadedListener([&](eng::World&, const SceneInfo& s) { loads.push_back(s.name); });
  scenes().load("second");
  EXPECT_NE(world.find("One"), nullptr);  // not yet
  EXPECT_EQ(scenes().activeScene().name, "first");
  step();
  // The listener is registered through a static function and captures the local vector by
  // reference, so it must come off before the test returns. Only EXPECT checks stand between
  // adding and removing it; a failed ASSERT there would return early and leave it behind.
  SceneManager::removeLoadedListener(id);
  EXPECT_EQ(world.find("One"), nullptr);
  EXPECT_EQ(scenes().activeScene().index, 1);
  EXPECT_EQ(scenes().activeScene().name, "second");
  EXPECT_EQ(loads, (std::vector<std::string>{"second"}));
  // The old scene was switched off and destroyed before the new one woke.
  EXPECT_EQ(events, (std::vector<std::string>{"disable One", "destroy One", "awake Two", "enable Two"}));
  Probe* p = world.find("Two")->get<Probe>();
  ASSERT_TRUE(p->target);
  EXPECT_EQ(p->target->name, "Three");
  EXPECT_FALSE(p->target->activeSelf());
  EXPECT_EQ(p->buddy->value, 6);
  // Six shows that the link was resolved before awake ran, although Three comes later in the file
  // and is inactive. A null link would have given -2, and -1 would mean awake never ran.
  EXPECT_EQ(p->buddyValueAtAwake, 6);
  // Canvas, Floor, Own, Two and the inactive Three; One no longer counts.
  EXPECT_EQ(world.liveObjects().size(), 5u);
}

TEST_F(Manager, SceneSettingsReachPhysicsCanvasesAndNavigation) {
  ASSERT_TRUE(scenes().loadNow("first"));
  EXPECT_FALSE(NavMesh::of(world).isBuilt());  // no layers chosen: no mesh
  ASSERT_TRUE(scenes().loadNow("second"));
  EXPECT_FLOAT_EQ(SceneSettings::of(world).data.gravity.y, -3);
  EXPECT_FLOAT_EQ(Physics::of(world).gravity().y, -3);
  // The floor on layer 4 became walkable ground.
  EXPECT_TRUE(NavMesh::of(world).isBuilt());
  Vec3 onMesh;
  // The floor box is 1 high and centred at y -0.5, so its top lies at y 0. It spans 10 units each
  // way from the origin, which puts (3, 0, 3) well inside it.
  EXPECT_TRUE(NavMesh::of(world).samplePosition({3, 0, 3}, onMesh));
  // This canvas names no resolution and takes the scene's; Own names one and keeps it.
  EXPECT_EQ(world.find("Canvas")->get<Canvas>()->referenceResolution, Vec2(800, 600));
  EXPECT_EQ(world.find("Own")->get<Canvas>()->referenceResolution, Vec2(640, 480));
  // Back to a scene without navigation: the old mesh goes with the old scene.
  ASSERT_TRUE(scenes().loadNow("first"));
  EXPECT_FALSE(NavMesh::of(world).isBuilt());
}

TEST_F(Manager, UnknownScenesAndBrokenFilesChangeNothing) {
  ASSERT_TRUE(scenes().loadNow("first"));
  events.clear();
  scenes().load(9);
  scenes().load("Level1");
  step();
  EXPECT_TRUE(logged("SceneManager: no scene with index 9 in the build list"));
  EXPECT_TRUE(logged("SceneManager: no scene named \"Level1\" in the build list"));
  scenes().load(2);
  step();
  EXPECT_NE(world.find("One"), nullptr);
  EXPECT_EQ(scenes().activeScene().name, "first");
  // No disable or awake was logged, so the broken file was rejected before the old scene was
  // touched.
  EXPECT_TRUE(events.empty());
  bool namedFile = false;
  for (auto& l : Log::lines())
    namedFile |= l.error && l.text.find("scenes/broken.json: /objects/0/components/0/type") == 0;
  EXPECT_TRUE(namedFile);
  // An index outside the list still gives an operation to query, already done and failed without a
  // step.
  auto op = scenes().loadAsync(5);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_FALSE(scenes().loadNow(2));
  EXPECT_NE(world.find("One"), nullptr);
}

TEST_F(Manager, AsyncLoadRisesOverFramesAndActivatesWhenAllowed) {
  ASSERT_TRUE(scenes().loadNow(0));
  auto op = scenes().loadAsync("second");
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    step();
    seen.push_back(op->progress());
  }
  // It reads over several frames, never goes back, and holds at 0.9 until allowed.
  int before = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (i) {
      EXPECT_GE(seen[i], seen[i - 1]);
    }
    if (seen[i] < 0.9f) ++before;
  }
  // The last reading must be at the 0.9 hold, and at least three of the eight must lie below it,
  // so a load that did all its reading in the first step would fail here.
  EXPECT_GE(before, 3);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(world.find("One"), nullptr);
  EXPECT_EQ(scenes().activeScene().index, 0);
  op->allowSceneActivation = true;
  step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_EQ(world.find("One"), nullptr);
  EXPECT_NE(world.find("Two"), nullptr);
  EXPECT_EQ(scenes().activeScene().name, "second");
}

TEST_F(Manager, AsyncLoadOfABrokenSceneFailsAndKeepsTheScene) {
  ASSERT_TRUE(scenes().loadNow(0));
  auto op = scenes().loadAsync(2);
  // The bound of ten steps keeps a load that never finishes from hanging the test.
  for (int i = 0; i < 10 && !op->isDone(); ++i) step();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_NE(op->error().find("scenes/broken.json"), std::string::npos);
  EXPECT_LT(op->progress(), 0.9f);
  EXPECT_NE(world.find("One"), nullptr);
}

}  // namespace
}  // namespace scenetest
