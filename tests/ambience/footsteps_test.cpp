// The robot's footsteps: the triggers under its feet sound a step each time a foot comes
// down while it walks, more often as it sprints, and not while it stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/asset_database.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

class Footsteps : public eng::test::World {
 protected:
  Footsteps() {
    world.setFrameTime(0.02f);  // one physics step a frame: a key pressed in a frame is read once
    eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    eng::GameObject& floor = make("Floor", {0, -0.5f, 0});
    floor.tag = "Terrain";
    floor.transform().setLocalScale({400, 1, 400});
    floor.addComponent<eng::BoxCollider>();
    eng::GameObject& cam = make("Main Camera", {0, 3, -8});
    cam.tag = "MainCamera";
    auto tmpl = eng::AssetDatabase::prefab("prefabs/hero/robot.json");
    EXPECT_TRUE(tmpl.ok());
    if (tmpl.ok()) robot = world.instantiate(*tmpl.value(), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
  }
  int steps() const {
    const auto& calls = eng::Audio::nullMixer()->calls;
    return int(std::count(calls.begin(), calls.end(), "play audio/footstep.json"));
  }
  eng::GameObject* robot = nullptr;
};

TEST_F(Footsteps, StepsFollowTheGait) {
  ASSERT_TRUE(robot);
  stepSeconds(2);
  const int settled = steps();
  stepSeconds(2);
  EXPECT_EQ(steps(), settled) << "standing still makes no steps";
  world.input().setAxis("Vertical", 1);
  stepSeconds(1);  // into the walk
  const int before = steps();
  const float z0 = robot->transform().position().z;
  stepSeconds(4);
  const int walking = steps() - before;
  const float walked = robot->transform().position().z - z0;
  // Stop, switch to the sprint, go.
  world.input().setAxis("Vertical", 0);
  stepSeconds(1);
  pressKey(eng::Key::LeftShift);
  step();
  releaseKey(eng::Key::LeftShift);
  world.input().setAxis("Vertical", 1);
  stepSeconds(1);
  const int sprintFrom = steps();
  const float z1 = robot->transform().position().z;
  stepSeconds(4);
  const int sprinting = steps() - sprintFrom;
  const float sprinted = robot->transform().position().z - z1;
  // Two feet, a stride of about a second: some seven steps in four seconds of walking.
  EXPECT_GE(walking, 5);
  EXPECT_LE(walking, 10) << "one sound per footfall, not one per frame";
  EXPECT_GT(sprinted, walked * 1.3f) << "the sprint is on";
  EXPECT_GT(sprinting, walking);
}

}  // namespace
}  // namespace game
