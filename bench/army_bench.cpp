// Cost of the enemy army on the ground. `armyLevel/5` and `armyLevel/6`: the gameplay scene's
// level headless at 1/60 s frames with every gun nest, mortar, truck and turret active and
// unkillable, the walkers unkillable and coming, and the excavator at its spawn under fire,
// firing its gun and missiles without pause. `groundLevelBefore`: level 6 with the same fight
// but without this army (its nests, turrets, mortars, trucks and routes switched off), the
// busiest ground level as it was before them. Each reports game seconds simulated per wall
// second, the army's units and the walkers, and the excavator's own shots in one more second
// (it stops with an error when there were none: the World takes the key bindings of
// assets/input.json, as the program does, so F and B reach its guns); run them together to
// compare on one machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <unordered_set>

#include "bench/fight_loop.h"
#include "bench/game_bindings.h"
#include "enemies/emplacement_health.h"
#include "enemies/enemy_script.h"
#include "enemies/manage_health.h"
#include "enemies/patrol_route.h"
#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/core/world.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui.h"
#include "state/game_manager.h"
#include "state/player_form.h"
#include "weapons/damage.h"

namespace {
using namespace eng;

void fight(benchmark::State& state, int level, bool army) {
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  Log::setEcho(false);  // the fight's log lines would drown the table
  const int frames = 1800;
  double gameSeconds = 0, wallSeconds = 0;
  int units = 0, walkers = 0;
  size_t playerShots = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto started = bench::startFight(level);
    if (!started) {
      state.SkipWithError(started.error().c_str());
      return;
    }
    std::unique_ptr<World> world = std::move(started.value());
    units = 0;
    for (game::EmplacementHealth* h : world->findObjectsOfType<game::EmplacementHealth>()) {
      h->health = 1e9f;
      if (!army) h->gameObject().setActive(false);
      units++;
    }
    for (game::ManageHealth* h : world->findObjectsOfType<game::ManageHealth>()) {
      h->health = 1e9f;
      if (!army) h->gameObject().setActive(false);
      units++;
    }
    if (!army)
      for (game::PatrolRoute* r : world->findObjectsOfType<game::PatrolRoute>()) r->gameObject().setActive(false);
    world->stepFrames(300);
    world->input().keyDown(Key::F);
    world->input().keyDown(Key::B);
    state.ResumeTiming();
    bench::runFight(*world, frames, gameSeconds, wallSeconds);
    state.PauseTiming();
    playerShots += bench::countShots(*world).players;
    walkers = int(world->findObjectsOfType<game::EnemyScript>().size());
    world.reset();
    state.ResumeTiming();
  }
  if (playerShots == 0) state.SkipWithError("the excavator fired nothing: its keys reach no gun");
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["army_units"] = army ? units : 0;
  state.counters["walkers"] = walkers;
  state.counters["player_shots_1s"] = double(playerShots) / double(state.iterations());
  state.SetLabel("level " + std::to_string(level) + (army ? ", army active" : ", army off") + ", " +
                 std::to_string(frames) + " frames a run");
}

void armyLevel(benchmark::State& state) { fight(state, int(state.range(0)), true); }
void groundLevelBefore(benchmark::State& state) { fight(state, 6, false); }

}  // namespace

BENCHMARK(groundLevelBefore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(armyLevel)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
