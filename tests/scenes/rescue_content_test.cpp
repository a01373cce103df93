// The gameplay scene's water and rescue content as the robot's trigger callbacks and the
// enemies' last-objective prompt read it: the prompt is child 16 of the object tagged
// "Maincanvas"; level 4 holds the "Rescue" group whose child 0 (shown with the prompt) carries
// the "Pick" trigger and child 1 (shown on pickup) the "Drop" trigger; levels 3 and 4 have
// water volumes deep enough to swim in, and not filled with ground.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;

GameObject* findIn(GameObject& root, const std::function<bool(GameObject&)>& pred) {
  if (pred(root)) return &root;
  for (Transform* c : root.transform().children())
    if (GameObject* g = findIn(c->gameObject(), pred)) return g;
  return nullptr;
}

class RescueContent : public eng::test::World {
 protected:
  RescueContent() {
    AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    auto r = SceneLoader::loadFile(scene, "scenes/gameplay.json");
    EXPECT_TRUE(r) << r.error();
  }
  GameObject* root(const std::string& name) {
    for (GameObject* go : scene.liveObjects())
      if (go->name == name && !go->transform().parent()) return go;
    return nullptr;
  }
  eng::World scene{1, true};
};

TEST_F(RescueContent, ThePromptIsChildSixteenOfTheTaggedCanvas) {
  GameObject* canvas = nullptr;
  for (GameObject* go : scene.liveObjects())
    if (go->tag == "Maincanvas") canvas = go;
  ASSERT_NE(canvas, nullptr);
  ASSERT_GT(canvas->transform().childCount(), 16);
  GameObject& prompt = canvas->transform().child(16)->gameObject();
  EXPECT_EQ(prompt.name, "LastObjectivePrompt");
  EXPECT_FALSE(prompt.activeSelf()) << "shown only when one objective is left";
}

TEST_F(RescueContent, LevelFourHasThePickupAndTheDropOffInTheRescueGroup) {
  GameObject* level = root("Level4");
  ASSERT_NE(level, nullptr);
  GameObject* rescue = findIn(*level, [](GameObject& g) { return g.tag == "Rescue"; });
  ASSERT_NE(rescue, nullptr);
  ASSERT_GE(rescue->transform().childCount(), 2);
  const char* tags[] = {"Pick", "Drop"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(tags[i]);
    GameObject& holder = rescue->transform().child(i)->gameObject();
    EXPECT_FALSE(holder.activeSelf()) << "appears when its turn comes";
    GameObject* point = findIn(holder, [&](GameObject& g) { return g.tag == tags[i]; });
    ASSERT_NE(point, nullptr);
    auto* box = point->get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
  }
}

TEST_F(RescueContent, LevelsThreeAndFourHaveWaterDeepEnoughToSwimIn) {
  for (const char* name : {"Level3", "Level4"}) {
    SCOPED_TRACE(name);
    GameObject* level = root(name);
    ASSERT_NE(level, nullptr);
    int volumes = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
      if (g.name == "WaterTrigger") {
        auto* box = g.get<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        // Floating 1.6 m under the surface leaves the robot's feet clear of the bottom.
        EXPECT_GE(box->size().y * g.transform().lossyScale().y, 2.5f);
        volumes++;
      }
      for (Transform* c : g.transform().children()) walk(c->gameObject());
    };
    walk(*level);
    EXPECT_GE(volumes, 1);
  }
}

// A water volume that a ground box fills is painted water: the robot stands on the box and
// never swims; one over nothing is a hole. Points a metre under each volume's surface must
// mostly be open water over a bed (an island or a bridge pier may stand in it).
TEST_F(RescueContent, LevelsThreeAndFourHaveOpenWaterUnderTheirSurface) {
  for (const char* name : {"Level3", "Level4"}) {
    SCOPED_TRACE(name);
    GameObject* level = root(name);
    ASSERT_NE(level, nullptr);
    std::vector<Collider*> solids, volumes;
    for (Collider* c : level->getAllInChildren<Collider>(true))
      (c->gameObject().name == "WaterTrigger" ? volumes : solids).push_back(c);
    ASSERT_FALSE(volumes.empty());
    for (Collider* v : volumes) {
      // Water volumes stand unrotated; their box is read from the scene, not the physics world.
      auto* box = dynamic_cast<BoxCollider*>(v);
      ASSERT_NE(box, nullptr);
      const Bounds b{v->transform().transformPoint(v->center()), box->size() * v->transform().lossyScale()};
      int open = 0, samples = 0;
      for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 5; ++k) {
          const Vec3 p{b.min().x + b.size.x * (i + 0.5f) / 5, b.max().y - 1.0f, b.min().z + b.size.z * (k + 0.5f) / 5};
          const Vec3 bed{p.x, b.min().y - 0.3f, p.z};
          bool inSolid = false, overBed = false;
          for (Collider* s : solids) {
            if (s->isTrigger()) continue;
            inSolid = inSolid || s->containsPoint(p);
            overBed = overBed || s->containsPoint(bed);
          }
          open += !inSolid && overBed ? 1 : 0;
          samples++;
        }
      EXPECT_GE(open * 10, samples * 7) << "water volume at " << b.center.x << ", " << b.center.z << ": only " << open
                                       << " of " << samples << " points under its surface are open water";
    }
  }
}

}  // namespace
