// Frame cost of the animation step: 200 animated objects, each running a 20-state controller
// with bool, int, float and trigger transitions, exit times, cross-fades and root motion,
// while a driver changes their parameters every frame as the game's controllers do.
// Goal: under 0.3 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_json.h"
#include "engine/core/world.h"

namespace {
using namespace eng;

constexpr int kAnimators = 200;
constexpr int kStates = 20;

std::shared_ptr<AnimatorController> makeController() {
  Json params = Json::array({{{"name", "AxisY"}, {"type", "float"}},
                             {{"name", "MouseX"}, {"type", "float"}},
                             {{"name", "Walking"}, {"type", "bool"}},
                             {{"name", "Grounded"}, {"type", "bool"}, {"default", true}},
                             {{"name", "RandomM"}, {"type", "int"}},
                             {{"name", "Jump"}, {"type", "trigger"}}});
  Json states = Json::array(), transitions = Json::array();
  for (int i = 0; i < kStates; ++i) {
    std::string name = "Group" + std::to_string(i / 5) + ".State" + std::to_string(i);
    states.push_back({{"name", name},
                      {"tag", i % 2 ? "MoveTree" : "Action"},
                      {"length", 0.5 + 0.1 * i},
                      {"loop", i % 3 != 0},
                      {"motion", Json::array({{{"velocity", {0, 0, 1.5}}, {"scaleBy", "AxisY"}},
                                              {{"angularVelocity", 90}, {"scaleBy", "MouseX"}}})}});
  }
  auto name = [](int i) { return "Group" + std::to_string(i / 5) + ".State" + std::to_string(i); };
  for (int i = 0; i < kStates; ++i) {
    // Each state waits on a parameter test (some with an exit time) and falls through to the
    // next state; three tests per state make the evaluation do real work every frame.
    transitions.push_back({{"from", name(i)},
                           {"to", name((i + 1) % kStates)},
                           {"conditions", Json::array({{{"parameter", "Walking"}, {"mode", i % 2 ? "true" : "false"}},
                                                       {{"parameter", "Grounded"}, {"mode", "true"}}})},
                           {"duration", 0.1}});
    transitions.push_back(
        {{"from", name(i)},
         {"to", name((i + 7) % kStates)},
         {"conditions", Json::array({{{"parameter", "RandomM"}, {"mode", "equals"}, {"value", i % 4}}})},
         {"exitTime", 0.8},
         {"duration", 0.2}});
    transitions.push_back({{"from", name(i)},
                           {"to", name((i + 3) % kStates)},
                           {"conditions", Json::array({{{"parameter", "AxisY"}, {"mode", "greater"}, {"value", 2}}})}});
  }
  transitions.push_back(
      {{"from", "*"}, {"to", name(0)}, {"conditions", Json::array({{{"parameter", "Jump"}}})}, {"duration", 0.1}});
  Json doc = {
      {"parameters", params},
      {"layers", Json::array({{{"name", "Base"}, {"states", states}, {"transitions", transitions}},
                              {{"name", "Feet"}, {"ikPass", true}, {"states", Json::array({{{"name", "Empty"}}})}}})}};
  auto r = AnimatorController::parse(doc, "bench.json");
  if (!r) {
    eng::logError(r.error());
    return nullptr;
  }
  return r.value();
}

// Changes the parameters each frame: damped axes, toggled bools, a variant int, a trigger.
struct Driver : Behaviour {
  Animator* anim = nullptr;
  int frame = 0;
  void update() override {
    ++frame;
    const float dt = world().time().deltaTime;
    anim->setFloat("AxisY", (frame / 30) % 2 ? 1.f : 0.f, 0.15f, dt);
    anim->setFloat("MouseX", (frame / 45) % 2 ? 0.5f : -0.5f, 0.6f, dt);
    anim->setBool("Walking", (frame / 20) % 2 == 0);
    anim->setInt("RandomM", (frame / 50) % 4);
    if (frame % 90 == 0) anim->setTrigger("Jump");
  }
};

struct Scene {
  World world{7};
  std::vector<Animator*> animators;
  Scene(bool drivers) {
    Log::setEcho(false);
    auto controller = makeController();
    for (int i = 0; i < kAnimators; ++i) {
      GameObject& go = world.create("Walker" + std::to_string(i));
      go.transform().setPosition({float(i % 20) * 2, 0, float(i / 20) * 2});
      auto* a = go.addComponent<Animator>();
      a->setController(controller);
      animators.push_back(a);
      if (drivers) go.addComponent<Driver>()->anim = a;
    }
    world.stepFrames(120);  // settle into the state machines
  }
};

// The animation step alone, as the AnimationSystem runs it at frame step 5.
void BM_AnimateStep(benchmark::State& state) {
  Scene scene(true);
  AnimationSystem& sys = AnimationSystem::of(scene.world);
  for (auto _ : state) {
    for (Animator* a : scene.animators) a->setBool("Walking", !a->getBool("Walking"));
    sys.onAnimate();
  }
  state.SetLabel("200 animators x 20 states");
}
BENCHMARK(BM_AnimateStep)->Unit(benchmark::kMillisecond);

// A whole headless frame: the drivers' updates plus the animation step.
void BM_FrameWithDrivers(benchmark::State& state) {
  Scene scene(true);
  for (auto _ : state) scene.world.step();
  state.SetLabel("200 animators x 20 states, parameters set every frame");
}
BENCHMARK(BM_FrameWithDrivers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
