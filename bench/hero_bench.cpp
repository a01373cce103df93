// Frame cost of 50 walking robots: the shipped robot prefab (HeroCtrl, HeroCamera, animator
// with bone keys, body, capsule and kinematic limb bodies) on a floor, each walking and turning
// with the input held. One frame at 0.02 s runs exactly one fixed step (input, grounded ray,
// ground routine, physics) plus the animation and the camera rigs' late step.
// Goal: under 1 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/asset_database.h"

namespace {
using namespace eng;

constexpr int kRobots = 50;

struct Scene {
  World world{7};
  Scene() {
    Log::setEcho(false);
    AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    world.setFrameTime(0.02f);
    GameObject& floor = world.create("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.transform().setLocalScale({400, 1, 400});
    floor.addComponent<BoxCollider>();
    GameObject& cam = world.create("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>();
    auto robot = AssetDatabase::prefab("prefabs/hero/robot.json");
    if (!robot) {
      logError(robot.error());
      return;
    }
    for (int i = 0; i < kRobots; ++i)
      world.instantiate(*robot.value(), {float(i % 10) * 12, 0, float(i / 10) * 12}, Quat(1, 0, 0, 0));
    world.input().setAxis("Vertical", 1);
    world.input().setAxis("Mouse X", 0.2f);
    world.stepFrames(100);  // on the ground and into the walk
  }
};

void BM_FiftyRobotsFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.world.step();
  state.SetLabel("50 robots walking: one fixed step, animators and camera rigs per frame");
}
BENCHMARK(BM_FiftyRobotsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
