// Cost of the ground fight. `busiestLevel`: the gameplay scene's level 6 (eight walkers, three
// gunmen) headless at 1/60 s frames, the excavator firing its gun and missiles without pause
// at walkers that cannot die, so bullets, missiles, blasts, flames and smoke stay in the air;
// reports game seconds simulated per wall second (goal: 500 or more), the most shots seen in
// flight at once and the excavator's own shots in one more second (it stops with an error
// when there were none), and the walkers, bodies and colliders in the world at the end. The World takes the key
// bindings of assets/input.json, as the program does, so F and B reach the excavator's guns. `fiftyWalkers`: 50
// walkers chasing a player that runs round a circle faster than they walk, over a navigation
// mesh with their animators, cost per frame; reports how many walkers were on the move in an
// average frame (it stops with an error when they stood still for more than a tenth of the
// run) and the bodies and colliders in the world.
// `pausedFight`: a frame of that level with the pause menu open.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/fight_loop.h"
#include "bench/game_bindings.h"
#include "enemies/enemy_script.h"
#include "engine/core/process.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui.h"
#include "state/game_manager.h"
#include "state/player_form.h"
#include "weapons/damage.h"

namespace {
using namespace eng;

void busiestLevel(benchmark::State& state) {
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  const int frames = int(state.range(0));
  double gameSeconds = 0, wallSeconds = 0;
  size_t mostShots = 0, playerShots = 0, enemies = 0, bodies = 0, colliders = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto started = bench::startFight(6);
    if (!started) {
      state.SkipWithError(started.error().c_str());
      return;
    }
    std::unique_ptr<World> world = std::move(started.value());
    world->stepFrames(900);  // the walkers come up
    world->input().keyDown(Key::F);
    world->input().keyDown(Key::B);
    state.ResumeTiming();
    bench::runFight(*world, frames, gameSeconds, wallSeconds);
    state.PauseTiming();
    const bench::ShotCount shots = bench::countShots(*world);
    mostShots = std::max(mostShots, shots.most);
    playerShots += shots.players;
    enemies = world->findObjectsOfType<game::EnemyScript>().size();
    bodies = world->findObjectsOfType<Rigidbody>().size();
    colliders = world->findObjectsOfType<Collider>().size();
    state.ResumeTiming();
  }
  if (playerShots == 0) state.SkipWithError("the excavator fired nothing: its keys reach no gun");
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["shots_in_flight"] = double(mostShots);
  state.counters["player_shots_1s"] = double(playerShots) / double(state.iterations());
  state.counters["walkers"] = double(enemies);
  state.counters["rigidbodies"] = double(bodies);
  state.counters["colliders"] = double(colliders);
}
void idleScene(benchmark::State& state) {
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  resetProcess();
  World world(12345);
  world.setFrameTime(1.f / 60);
  game::GameManager::Instance().CurrentLevel = int(state.range(0));
  if (Status s = SceneManager::of(world).loadNow(3); !s) state.SkipWithError(s.error().c_str());
  world.step();
  Ui::of(world).click("Canvas/InstructionPanel/CloseButton");
  world.step();
  for (game::EnemyScript* e : world.findObjectsOfType<game::EnemyScript>()) e->maxRange = 0;
  if (state.range(1) == 0)  // the scene without its fight: enemies and the combat HUD switched off
    for (GameObject* g : world.liveObjects())
      if (g->name == "Enemies" || g->name == "CombatHud" || g->name == "RobotLauncher" ||
          g->name == "ExcavatorLauncher")
        g->setActive(false);
  world.step();
  for (auto _ : state) world.step();
}
BENCHMARK(idleScene)->Args({6, 1})->Args({6, 0})->Unit(benchmark::kMicrosecond);

// A frame of level 6 with the pause menu open over the fight: the keyboard and gamepad focus
// road through the menu's buttons is rebuilt every frame.
void pausedFight(benchmark::State& state) {
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  resetProcess();
  World world(12345);
  world.setFrameTime(1.f / 60);
  game::GameManager::Instance().CurrentLevel = 6;
  if (Status s = SceneManager::of(world).loadNow(3); !s) state.SkipWithError(s.error().c_str());
  world.step();
  Ui::of(world).click("Canvas/InstructionPanel/CloseButton");
  world.step();
  if (!Ui::of(world).click("Canvas/PauseButton")) state.SkipWithError("no pause button");
  world.step();
  for (auto _ : state) world.step();
}
BENCHMARK(pausedFight)->Unit(benchmark::kMicrosecond);

BENCHMARK(busiestLevel)->Arg(1800)->Unit(benchmark::kMillisecond)->Iterations(3);

void fiftyWalkers(benchmark::State& state) {
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  resetProcess();
  World world(12345);
  world.setFrameTime(1.f / 60);
  GameObject& ground = world.create("Ground");
  ground.transform().setPosition({0, -0.1f, 0});
  ground.addComponent<BoxCollider>()->setSize({200, 0.2f, 200});
  GameObject& player = world.create("Player");
  player.tag = "Player";  // the walkers chase the form in play, found by its tag
  world.step();
  if (Status s = NavMesh::build(world, 1u, 0.7f, 2.5f); !s) state.SkipWithError(s.error().c_str());
  auto tmpl = AssetDatabase::prefab("prefabs/enemies/enemy_robot.json");
  if (!tmpl) state.SkipWithError(tmpl.error().c_str());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < int(state.range(0)); ++i) {
    const float a = float(i) * 0.7f, r = 40.f + float(i % 5) * 8.f;
    GameObject* w = world.instantiate(*tmpl.value(), {r * std::cos(a), 0, r * std::sin(a)}, Quat{1, 0, 0, 0});
    auto* e = w->get<game::EnemyScript>();
    e->maxRange = 1e6f;
    e->bullet = nullptr;  // the walkers' cost, not their bullets'
    // Walkers share one attack flag: the first to come within shooting distance would halt
    // them all. None ever shoots here, so all of them keep chasing.
    e->shootableDistance = -1;
    if (auto* nav = w->get<NavMeshAgent>()) agents.push_back(nav);
  }
  world.step();
  // The player runs round a circle faster than a walker can (6 m/s), so the walkers never
  // catch it and stop: every frame is a frame of fifty walkers on the move.
  constexpr float kRadius = 30, kSpeed = 9;
  float angle = 0;
  auto frame = [&] {
    angle += kSpeed / kRadius / 60;
    player.transform().setPosition({kRadius * std::cos(angle), 0, kRadius * std::sin(angle)});
    world.step();
  };
  for (int f = 0; f < 120; ++f) frame();  // they set off
  double moving = 0, frames = 0;
  for (auto _ : state) {
    frame();
    for (NavMeshAgent* nav : agents) moving += glm::length(nav->velocity()) > 1 ? 1 : 0;
    ++frames;
  }
  if (frames > 0 && moving < 0.9 * frames * double(agents.size()))
    state.SkipWithError(("the walkers stood still for more than a tenth of their frames: " + std::to_string(moving / frames) + " of " + std::to_string(agents.size()) + " on the move").c_str());
  state.counters["walkers"] = double(agents.size());
  state.counters["walkers_moving"] = frames > 0 ? moving / frames : 0;
  state.counters["rigidbodies"] = double(world.findObjectsOfType<Rigidbody>().size());
  state.counters["colliders"] = double(world.findObjectsOfType<Collider>().size());
  state.counters["game_s"] = frames / 60;
}
BENCHMARK(fiftyWalkers)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
