// Cost of drawing a frame in a real window: the busiest ground level's first view (level 6 of
// the gameplay scene) at the low and the high graphics quality, the demo scene with 2,000
// extra boxes against the same window with nothing in it, the same scene with eight point and spot lights and a
// storm's rain on screen against it with neither, the peak memory of the run, and the time
// from nothing to the first frame on screen (window, GL, fonts, scene). Needs a display: run
// it under `xvfb-run -a -s "-screen 0 1280x720x24"` for the llvmpipe figures. The rain's
// particle step per frame is measured on its own, without a window.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/gl_renderer.h"
#include "engine/platform/painter.h"
#include "engine/platform/ui_drawer.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_simulator.h"
#include "engine/render/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_settings.h"
#include "engine/services/screen.h"
#include "engine/ui/ui.h"
#include "state/game_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
double gEmptyFrameMs = 0;

struct Stage {
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::GlRenderer> renderer;
  std::unique_ptr<eng::Painter> painter;
  std::unique_ptr<eng::UiDrawer> ui;
  std::string error;

  Stage() {
    eng::WindowOptions o;
    o.fullscreen = false;
    o.vsync = false;  // measure the work, not the display's pace
    auto w = eng::Window::open(o);
    if (!w) {
      error = w.error();
      return;
    }
    window = std::move(w.value());
    renderer = std::make_unique<eng::GlRenderer>();
    painter = std::make_unique<eng::Painter>(kFont);
    ui = std::make_unique<eng::UiDrawer>(*painter);
    eng::Screen::set(window->drawableWidth(), window->drawableHeight());
  }
  void frame(eng::World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    world.step();
    int w = window->drawableWidth(), h = window->drawableHeight();
    renderer->draw(world, w, h, world.time().unscaledTime);
    painter->begin(w, h, window->uiScale(), 1.f / 60);
    ui->draw(world);
    painter->end();
    window->swap();
    glFinish();
  }
};

void loadDemo(eng::World& world, int extraBoxes) {
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  auto loaded = eng::SceneLoader::loadFile(world, "scenes/demo.json");
  if (!loaded) return;
  eng::SceneSettings::of(world).apply(loaded.value().settings);
  int side = 45;
  for (int i = 0; i < extraBoxes; ++i) {
    auto& go = world.create("Crate");
    go.transform().setPosition({float(i % side - side / 2) * 1.6f, 0.5f + float(i / (side * side)) * 1.2f,
                                12 + float((i / side) % side) * 1.6f});
    go.transform().setEulerAngles({0, float(i * 37 % 360), 0});
    auto* r = go.addComponent<eng::MeshRenderer>();
    r->color = {0.3f + 0.6f * float(i % 7) / 6, 0.35f + 0.5f * float(i % 5) / 4, 0.3f + 0.6f * float(i % 3) / 2, 1};
  }
}

// Draws a few warm-up frames, then times one frame per benchmark iteration; returns the
// mean frame time in milliseconds and fills the report counters.
double timeFrames(benchmark::State& state, Stage& stage, eng::World& world) {
  for (int i = 0; i < 5; ++i) stage.frame(world);
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    stage.frame(world);
    total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    n++;
  }
  double ms = n ? total / double(n) : 0;
  state.counters["frame_ms"] = ms;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peak_MB"] = double(ru.ru_maxrss) / 1024.0;
  if (gEmptyFrameMs > 0) state.counters["ratio_to_empty"] = ms / gEmptyFrameMs;
  return ms;
}

void BM_EmptyWindow(benchmark::State& state) {
  eng::Log::setEcho(false);
  Stage stage;
  if (!stage.window) return state.SkipWithError(("no display: " + stage.error).c_str());
  eng::World world;
  auto& cam = world.create("Main Camera");
  cam.tag = "MainCamera";
  cam.addComponent<eng::Camera>();
  gEmptyFrameMs = timeFrames(state, stage, world);
  state.counters["ratio_to_empty"] = 1;
}
BENCHMARK(BM_EmptyWindow)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_DemoWith2000Boxes(benchmark::State& state) {
  eng::Log::setEcho(false);
  Stage stage;
  if (!stage.window) return state.SkipWithError(("no display: " + stage.error).c_str());
  stage.renderer->setShadows(state.range(0) != 0);
  eng::World world;
  loadDemo(world, 2000);
  timeFrames(state, stage, world);
  state.counters["meshes"] = stage.renderer->stats().meshes;
  state.counters["draw_calls"] = stage.renderer->stats().drawCalls;
}
BENCHMARK(BM_DemoWith2000Boxes)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

// Level 6 of the gameplay scene as its player first sees it (instructions closed, the level
// running), drawn at `quality` 0 (low) or 1 (high).
void BM_BusiestLevelView(benchmark::State& state) {
  eng::Log::setEcho(false);
  Stage stage;
  if (!stage.window) return state.SkipWithError(("no display: " + stage.error).c_str());
  stage.renderer->setQuality(state.range(0) ? eng::RenderQuality::High : eng::RenderQuality::Low);
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  eng::World world(12345);
  world.setFrameTime(1.f / 60);
  game::GameManager::Instance().CurrentLevel = 6;
  if (eng::Status s = eng::SceneManager::of(world).loadNow(3); !s) return state.SkipWithError(s.error().c_str());
  world.step();
  eng::Ui::of(world).click("Canvas/InstructionPanel/CloseButton");
  for (int i = 0; i < 60; ++i) stage.frame(world);
  timeFrames(state, stage, world);
  state.counters["meshes"] = stage.renderer->stats().meshes;
  state.counters["draw_calls"] = stage.renderer->stats().drawCalls;
  state.counters["lights"] = stage.renderer->stats().lights;
}
BENCHMARK(BM_BusiestLevelView)->ArgName("quality")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// The storm of level 6 (its rain rides over the main camera) placed in `world`.
eng::ParticleSystem* addStorm(eng::World& world) {
  auto storm = eng::AssetDatabase::prefab("prefabs/ambience/storm.json");
  if (!storm) return nullptr;
  eng::GameObject* s = world.instantiate(*storm.value(), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
  eng::Transform* rain = s ? s->transform().find("Rain") : nullptr;
  return rain ? rain->gameObject().get<eng::ParticleSystem>() : nullptr;
}

// The demo scene with 2,000 boxes: with `what` 1, eight point and spot lights near the camera
// (the demo's own six and two more); with 3, those and the storm's rain; with 0, neither.
void BM_DemoLightsAndRain(benchmark::State& state) {
  eng::Log::setEcho(false);
  Stage stage;
  if (!stage.window) return state.SkipWithError(("no display: " + stage.error).c_str());
  eng::World world;
  loadDemo(world, 2000);
  const bool lamps = (state.range(0) & 1) != 0, storm = (state.range(0) & 2) != 0;
  eng::ParticleSystem* rain = nullptr;
  if (lamps) {
    for (float x : {-3.f, 3.f}) {
      auto& go = world.create("Extra lamp");
      go.transform().setPosition({x, 2, 6});
      auto* l = go.addComponent<eng::Light>();
      l->type = eng::LightType::Point, l->range = 8, l->intensity = 2;
    }
  } else {
    for (eng::Light* l : world.findObjectsOfType<eng::Light>())
      if (l->type != eng::LightType::Directional) l->setEnabled(false);
  }
  if (storm) {
    rain = addStorm(world);
    for (int i = 0; i < 120; ++i) stage.frame(world);  // the rain reaches the ground
  }
  timeFrames(state, stage, world);
  state.counters["lights"] = stage.renderer->stats().lights;
  state.counters["particles"] = stage.renderer->stats().particles;
  state.counters["rain_particles"] = rain ? rain->particleCount() : 0;
}
BENCHMARK(BM_DemoLightsAndRain)->ArgName("what")->Arg(3)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

// One frame's step of the storm's rain at its steady count, without drawing.
void BM_RainParticleStep(benchmark::State& state) {
  eng::Log::setEcho(false);
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  eng::World world;
  world.setFrameTime(1.f / 60);
  auto& cam = world.create("Main Camera");
  cam.tag = "MainCamera";
  cam.addComponent<eng::Camera>();
  eng::ParticleSimulator::of(world).markDrawn();
  eng::ParticleSystem* rain = addStorm(world);
  if (!rain) return state.SkipWithError("no storm prefab");
  world.stepSeconds(3);  // to the steady count: rate x lifetime
  eng::Random random(5);
  for (auto _ : state) rain->simulate(1.f / 60, random);
  state.counters["particles"] = rain->particleCount();
}
BENCHMARK(BM_RainParticleStep)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame of the demo scene on screen.
void BM_TimeToFirstFrame(benchmark::State& state) {
  eng::Log::setEcho(false);
  for (auto _ : state) {
    auto t0 = Clock::now();
    Stage stage;
    if (!stage.window) return state.SkipWithError(("no display: " + stage.error).c_str());
    eng::World world;
    loadDemo(world, 0);
    stage.frame(world);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}
BENCHMARK(BM_TimeToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
