// Cost of reading a large scene: 5,000 objects with 3 components each, every component with
// a few fields and one reference to another object (goal: under 50 ms per load).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/json_tree.h"
#include "engine/core/reflect.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace {
using namespace eng;

struct Spinner : Component {
  float speed = 0;
  Vec3 axis{0, 1, 0};
  static void describe(Describe<Spinner>& d) { d.field("speed", &Spinner::speed).field("axis", &Spinner::axis); }
};
struct Tagger : Component {
  std::string label;
  int count = 0;
  static void describe(Describe<Tagger>& d) { d.field("label", &Tagger::label).field("count", &Tagger::count); }
};
struct Linker : Behaviour {
  Ref<GameObject> target;
  Color tint{1, 1, 1, 1};
  void awake() override {}
  static void describe(Describe<Linker>& d) { d.field("target", &Linker::target).field("tint", &Linker::tint); }
};
ENG_REGISTER(Spinner);
ENG_REGISTER(Tagger);
ENG_REGISTER(Linker);

std::string bigScene(int objects) {
  Json list = Json::array();
  for (int i = 0; i < objects; ++i) {
    Json o = {{"id", i},
              {"name", "Object " + std::to_string(i)},
              {"position", {i % 100, 0, i / 100}},
              {"rotation", {0, i % 360, 0}},
              {"components",
               {{{"type", "Spinner"}, {"speed", i * 0.5}, {"axis", {0, 1, 0}}},
                {{"type", "Tagger"}, {"label", "crate"}, {"count", i}},
                {{"type", "Linker"}, {"target", "#" + std::to_string((i + 1) % objects)}, {"tint", "#ff8800ff"}}}}};
    list.push_back(std::move(o));
  }
  return Json{{"name", "stress"}, {"objects", std::move(list)}}.dump();
}

void loadBigScene(benchmark::State& state) {
  const std::string text = bigScene(int(state.range(0)));
  for (auto _ : state) {
    auto world = std::make_unique<World>(1);
    auto r = SceneLoader::loadText(*world, text, "bench.json");
    if (!r) state.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(r.ok());
    // Tearing the World down is not part of loading.
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(loadBigScene)->Arg(5000)->Unit(benchmark::kMillisecond);

// The JSON parse alone, to tell its share from the building of objects.
void parseBigScene(benchmark::State& state) {
  const std::string text = bigScene(int(state.range(0)));
  for (auto _ : state) {
    auto r = JsonTree::parse(text, "bench.json");
    benchmark::DoNotOptimize(r.ok());
  }
}
BENCHMARK(parseBigScene)->Arg(5000)->Unit(benchmark::kMillisecond);

// The whole scene switch the game makes: build aside, clear the World, copy the scene in,
// wake it.
void switchToBigScene(benchmark::State& state) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/robodig-bench-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/stress.json") << bigScene(int(state.range(0)));
  std::ofstream(dir / "build.json") << R"({"scenes": [{"index": 0, "name": "stress", "file": "scenes/stress.json"}]})";
  AssetDatabase::setRoot(dir.string());
  World world(1);
  for (auto _ : state) {
    Status s = SceneManager::of(world).loadNow(0);
    if (!s) state.SkipWithError(s.error().c_str());
  }
  world.clear();
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  fs::remove_all(dir);
}
BENCHMARK(switchToBigScene)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
