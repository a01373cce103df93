// Cost of the ground fight. `busiestLevel`: the gameplay scene's level 6 (eight walkers, three
// gunmen) headless at 1/60 s frames, the excavator firing its gun and missiles without pause
// at walkers that cannot die, so bullets, missiles, blasts, flames and smoke stay in the air;
// reports game seconds simulated per wall second (goal: 500 or more), the most shots seen in
// flight at once and the excavator's own shots in one more second (it stops with an error
// when there were none). The World takes the key
// bindings of assets/input.json, as the program does, so F and B reach the excavator's guns. `fiftyWalkers`: 50
// walkers chasing the player over a navigation mesh with their animators, cost per frame.
// `pausedFight`: a frame of that level with the pause menu open.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>

#include "enemies/enemy_script.h"
#include "engine/core/json_tree.h"
#include "engine/core/process.h"
#include "engine/core/world.h"
#include "engine/input/input_bindings.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui.h"
#include "state/game_manager.h"
#include "weapons/damage.h"

namespace {
using namespace eng;

// The game's default controls, as the program applies them when its World is made.
Status applyGameBindings(Input& in) {
  auto text = AssetDatabase::readText("input.json");
  if (!text) return Error{text.error()};
  auto j = parseJson(std::move(text.value()), "input.json");
  if (!j) return Error{j.error()};
  InputBindings b;
  std::string error;
  if (!InputBindings::fromJson(j.value(), "input.json", b, error)) return Error{error};
  b.applyTo(in);
  return {};
}

void busiestLevel(benchmark::State& state) {
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  const int frames = int(state.range(0));
  double gameSeconds = 0, wallSeconds = 0;
  size_t mostShots = 0, playerShots = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resetProcess();
    auto world = std::make_unique<World>(12345);
    world->setFrameTime(1.f / 60);
    if (Status s = applyGameBindings(world->input()); !s) state.SkipWithError(s.error().c_str());
    game::GameManager::Instance().CurrentLevel = 6;
    if (Status s = SceneManager::of(*world).loadNow(3); !s) state.SkipWithError(s.error().c_str());
    world->step();
    Ui::of(*world).click("Canvas/InstructionPanel/CloseButton");
    world->step();
    for (game::EnemyScript* e : world->findObjectsOfType<game::EnemyScript>()) {
      e->health = 1e9f;
      e->maxRange = 1e6f;  // they come to the excavator, which stays put
    }
    world->stepFrames(900);  // the walkers come up
    world->input().keyDown(Key::F);
    world->input().keyDown(Key::B);
    state.ResumeTiming();
    const float t0 = world->time().time;
    const auto w0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
      // Health and magazines kept up, so the fight never ends.
      game::GameManager::Instance().playerhealthamount = 1;
      if (f % 300 == 0) {
        world->input().keyDown(Key::X);
        world->step();
        world->input().keyUp(Key::X);
      }
      world->step();
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    gameSeconds += world->time().time - t0;
    state.PauseTiming();
    // What is in the air, looked at over one more second outside the timing: every shot, and
    // the player's own (the ones that carry their shooter).
    std::unordered_set<ObjectId> fired;
    for (int f = 0; f < 60; ++f) {
      world->step();
      size_t n = 0;
      for (game::Damage* d : world->findObjectsOfType<game::Damage>()) {
        ++n;
        if (d->Owner) fired.insert(d->id());
      }
      mostShots = std::max(mostShots, n);
    }
    playerShots += fired.size();
    state.ResumeTiming();
  }
  if (playerShots == 0) state.SkipWithError("the excavator fired nothing: its keys reach no gun");
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["shots_in_flight"] = double(mostShots);
  state.counters["player_shots_1s"] = double(playerShots) / double(state.iterations());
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
  world.create("Player");
  world.step();
  if (Status s = NavMesh::build(world, 1u, 0.7f, 2.5f); !s) state.SkipWithError(s.error().c_str());
  auto tmpl = AssetDatabase::prefab("prefabs/enemies/enemy_robot.json");
  if (!tmpl) state.SkipWithError(tmpl.error().c_str());
  for (int i = 0; i < int(state.range(0)); ++i) {
    const float a = float(i) * 0.7f, r = 40.f + float(i % 5) * 8.f;
    GameObject* w = world.instantiate(*tmpl.value(), {r * std::cos(a), 0, r * std::sin(a)}, Quat{1, 0, 0, 0});
    w->get<game::EnemyScript>()->maxRange = 1e6f;
    w->get<game::EnemyScript>()->bullet = nullptr;  // the walkers' cost, not their bullets'
  }
  world.step();
  for (auto _ : state) world.step();
  state.counters["walkers"] = double(state.range(0));
}
BENCHMARK(fiftyWalkers)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
