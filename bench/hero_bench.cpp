// Frame cost of 50 walking robots: the shipped robot prefab (HeroCtrl, HeroCamera, animator
// with bone keys, body, capsule and eleven kinematic limb bodies held by joints) on a floor,
// each walking and turning with the input held. One frame at 0.02 s runs exactly one fixed
// step (input, grounded ray, ground routine, physics) plus the animation and the camera rigs'
// late step. Goal: under 1 ms per frame. BM_FiftyRobotsRagdoll: the same fifty robots
// tumbling down a slope as ragdolls at once (550 dynamic limbs, 500 joints), timed from the
// start of the fall; the physics step per frame is reported beside the frame.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/asset_database.h"
#include "hero/hero_ctrl.h"

#include <chrono>
#include <vector>

namespace {
using namespace eng;

constexpr int kRobots = 50;

struct Scene {
  World world{7};
  explicit Scene(float slope = 0) {
    Log::setEcho(false);
    AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    world.setFrameTime(0.02f);
    GameObject& floor = world.create("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.transform().setLocalScale({400, 1, 400});
    floor.transform().setEulerAngles({slope, 0, 0});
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
  std::vector<GameObject*> robots;
  for (GameObject* go : scene.world.liveObjects())
    if (go->get<game::HeroCtrl>()) robots.push_back(go);
  std::vector<Vec3> from;
  for (GameObject* r : robots) from.push_back(r->transform().position());
  for (auto _ : state) scene.world.step();
  // What ran: the robots that walked off from where the timing began, and their bodies.
  int walked = 0, kinematicLimbs = 0, joints = 0;
  for (size_t i = 0; i < robots.size(); ++i) walked += glm::length(robots[i]->transform().position() - from[i]) > 0.5f;
  for (GameObject* go : scene.world.liveObjects()) {
    if (auto* rb = go->get<Rigidbody>(); rb && rb->isKinematic()) ++kinematicLimbs;
    if (go->getByTypeName("Joint")) ++joints;
  }
  state.counters["robots"] = double(robots.size());
  state.counters["robots_walked"] = walked;
  state.counters["kinematic_limbs"] = kinematicLimbs;
  state.counters["joints"] = joints;
  state.SetLabel("50 robots walking: one fixed step, animators and camera rigs per frame");
}
BENCHMARK(BM_FiftyRobotsFrame)->Unit(benchmark::kMillisecond);

void BM_FiftyRobotsRagdoll(benchmark::State& state) {
  int limbs = 0, joints = 0, ragdolls = 0;
  double stepSeconds = 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Scene scene(-15);  // a slope falling away down +z
    for (GameObject* go : scene.world.liveObjects())
      if (auto* hero = go->get<game::HeroCtrl>()) {
        hero->StartRagdoll();
        ++ragdolls;
      }
    limbs = joints = 0;
    for (GameObject* go : scene.world.liveObjects()) {
      if (auto* rb = go->get<Rigidbody>(); rb && !rb->isKinematic() && go->name != "Floor") ++limbs;
      if (go->getByTypeName("Joint")) ++joints;
    }
    state.ResumeTiming();
    for (int f = 0; f < 150; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      scene.world.step();
      stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      ++frames;
    }
  }
  state.counters["ms_per_frame"] = frames ? stepSeconds * 1e3 / double(frames) : 0;
  state.counters["dynamic_limbs"] = limbs;
  state.counters["joints"] = joints;
  state.SetLabel(std::to_string(ragdolls / std::max<int64_t>(1, state.iterations())) +
                 " robots ragdolling on a 15-degree slope, 150 frames from the start of the fall");
}
BENCHMARK(BM_FiftyRobotsRagdoll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
