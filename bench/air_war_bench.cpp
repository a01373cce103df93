// Cost of the air war. `airWar/1800/20/50/0`: the gameplay scene's flying level 7 headless at
// 1/60 s frames with 20 enemy jets under their AI around the player's jet and 50 guided missiles
// kept in the air (half the jet's own, seeking the enemy jets; half enemy mini rockets, homing
// on the player), jets and player kept alive so the fight never ends; reports game seconds
// simulated per wall second (goal: 500 or more) and the average number of jets and missiles
// seen. Headless, nobody draws the World, so its effects make no particles; the last argument
// 1 (`airWar/1800/20/50/1`) marks it drawn, to show what the smoke trails, flames and blasts
// add when a view draws them. `airWar/1800/0/0/0` is the level with only its own content.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "enemies/ai_controller.h"
#include "enemies/flight_system.h"
#include "engine/core/process.h"
#include "engine/core/world.h"
#include "engine/render/particle_simulator.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui.h"
#include "state/game_manager.h"
#include "vehicles/set_fly_f16_carrier.h"
#include "weapons/damage.h"
#include "weapons/damage_manager.h"
#include "weapons/homing_mover.h"

namespace {
using namespace eng;

struct AirWar {
  std::unique_ptr<World> world;
  GameObject* player = nullptr;
  GameObject* missile = nullptr;  // the jet's own
  GameObject* rocket = nullptr;   // the enemy's mini rocket
  std::vector<Ref<GameObject>> jets, missiles;
  int jetCount = 20, missileCount = 50;
  int launched = 0;

  Status load() {
    resetProcess();
    world = std::make_unique<World>(12345);
    world->setFrameTime(1.f / 60);
    game::GameManager::Instance().CurrentLevel = 7;
    if (Status s = SceneManager::of(*world).loadNow(3); !s) return s;
    world->step();
    Ui::of(*world).click("Canvas/InstructionPanel/CloseButton");
    world->step();
    player = world->findWithTag("Player");
    if (!player) return Error{"no player jet in level 7"};
    auto jet = AssetDatabase::prefab("prefabs/enemies/enemy_jet.json");
    auto m = AssetDatabase::prefab("prefabs/weapons/jet_missile.json");
    auto r = AssetDatabase::prefab("prefabs/weapons/enemy_mini_rocket.json");
    if (!jet) return Error{jet.error()};
    if (!m) return Error{m.error()};
    if (!r) return Error{r.error()};
    missile = m.value();
    rocket = r.value();
    const Vec3 p = player->transform().position();
    for (int i = 0; i < jetCount; ++i) {
      const float a = float(i) * 0.9f, d = 250.f + float(i % 4) * 90.f;
      const Vec3 at = p + Vec3{d * std::cos(a), 20.f + float(i % 3) * 25.f, d * std::sin(a)};
      GameObject* j = world->instantiate(*jet.value(), at, lookRotation(normalized(p - at), {0, 1, 0}));
      if (auto* s = j->get<game::SetFlyF16_Carrier>()) world->destroy(*s);
      j->get<game::FlightSystem>()->setEnabled(true);
      j->get<game::AIController>()->setEnabled(true);
      j->get<game::DamageManager>()->HP = 1 << 30;  // never shot down
      jets.emplace_back(j);
    }
    world->step();
    return {};
  }

  // A missile still flying: not removed, not put away, not gone off.
  static bool flying(GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    const game::Damage* d = g->get<game::Damage>();
    return !d || !d->ended();
  }

  // Tops the flying missiles up to missileCount: the jet's own fired ahead of the player at the
  // jets, the rockets fired from the jets at the player. Each launch takes the next of 25 spots
  // on a 5 m grid across the shooter's nose, so a new round does not spawn inside the one fired
  // just before it and both go off at once.
  void topUp() {
    size_t live = 0;
    for (Ref<GameObject>& g : missiles)
      if (flying(g.get())) missiles[live++] = g;
    missiles.resize(live);
    while (missiles.size() < size_t(missileCount)) {
      const int n = launched++;
      const bool own = (n % 2) == 0;
      GameObject* from = own || jets.empty() ? player : jets[size_t(n / 2) % jets.size()].get();
      if (!from) from = player;
      const Transform& t = from->transform();
      const int spot = (n / 2) % 25;
      const Vec3 at = t.position() + t.forward() * 12.f + t.right() * (float(spot % 5 - 2) * 5.f) +
                      t.up() * (float(spot / 5 - 2) * 5.f);
      GameObject* g = world->instantiate(own ? *missile : *rocket, at, t.rotation());
      if (auto* h = g->get<game::HomingMover>()) h->Owner = from;
      missiles.emplace_back(g);
    }
  }
};

void airWar(benchmark::State& state) {
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  const int frames = int(state.range(0));
  double gameSeconds = 0, wallSeconds = 0, jetsSeen = 0, missilesSeen = 0, samples = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AirWar w;
    w.jetCount = int(state.range(1));
    w.missileCount = int(state.range(2));
    if (Status s = w.load(); !s) {
      state.SkipWithError(s.error().c_str());
      break;
    }
    if (state.range(3)) ParticleSimulator::of(*w.world).markDrawn();
    state.ResumeTiming();
    World& world = *w.world;
    const float t0 = world.time().time;
    const auto w0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
      game::GameManager::Instance().playerhealthamount = 1;  // the fight never ends
      w.topUp();
      world.step();
      if (f % 60 == 0) {
        state.PauseTiming();
        for (Ref<GameObject>& j : w.jets) jetsSeen += j.get() ? 1 : 0;
        for (Ref<GameObject>& g : w.missiles) missilesSeen += AirWar::flying(g.get()) ? 1 : 0;
        ++samples;
        state.ResumeTiming();
      }
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    gameSeconds += world.time().time - t0;
    state.PauseTiming();
    w.world.reset();
    state.ResumeTiming();
  }
  if (wallSeconds > 0) state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  if (samples > 0) {
    state.counters["jets"] = jetsSeen / samples;
    state.counters["missiles"] = missilesSeen / samples;
  }
}
BENCHMARK(airWar)->Args({1800, 20, 50, 0})->Args({1800, 20, 50, 1})->Args({1800, 0, 0, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
