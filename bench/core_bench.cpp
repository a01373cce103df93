// Frame cost of the engine core: update dispatch, waiting sequences, Ref look-ups and
// destroying objects. Goals: 10,000 updates in under 0.5 ms; 1,000 waiting sequences in
// under 0.2 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"

namespace {
using namespace eng;

struct Ticker : Behaviour {
  int ticks = 0;
  void update() override { ++ticks; }
};

// Two extremes of a coroutine's life: longWait() stays suspended throughout a run, while
// everyFrame() loops forever and asks to be resumed at each frame.
struct Waiter : Behaviour {
  Sequence longWait() { co_await wait(1e9); }
  Sequence everyFrame() {
    for (;;) co_await nextFrame();
  }
};

void populate(World& w, int n) {
  for (int i = 0; i < n; ++i) w.create("t").addComponent<Ticker>();
}

void BM_Update10k(benchmark::State& state) {
  World w(1);
  populate(w, 10000);
  w.step();  // starts run once, outside the measurement
  for (auto _ : state) w.step();
  // Counts 10,000 items per iteration, so the report also gives updates per second.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Update10k)->Unit(benchmark::kMicrosecond);

void BM_WaitingSequences1k(benchmark::State& state) {
  World w(1);
  // 100 objects with 10 sequences each make the 1,000.
  for (int i = 0; i < 100; ++i) {
    auto* b = w.create("w").addComponent<Waiter>();
    for (int k = 0; k < 10; ++k) b->startSequence(b->longWait());
  }
  w.step();
  for (auto _ : state) w.step();
  // Read back from the world after the run, so sequences that ended early would show in the
  // report.
  state.counters["sequences"] = double(w.runningSequenceCount());
}
BENCHMARK(BM_WaitingSequences1k)->Unit(benchmark::kMicrosecond);

// The counterpart of the waiting case: here all 1,000 sequences have work in each step, one per
// object.
void BM_ResumingSequences1k(benchmark::State& state) {
  World w(1);
  for (int i = 0; i < 1000; ++i) {
    auto* b = w.create("w").addComponent<Waiter>();
    b->startSequence(b->everyFrame());
  }
  w.step();
  for (auto _ : state) w.step();
}
BENCHMARK(BM_ResumingSequences1k)->Unit(benchmark::kMicrosecond);

void BM_RefLookups10k(benchmark::State& state) {
  World w(1);
  std::vector<Ref<Ticker>> refs;
  for (int i = 0; i < 10000; ++i) refs.push_back(w.create("t").addComponent<Ticker>());
  // Every tenth object goes, leaving 1,000 dead refs among 9,000 live ones, so the loop meets both
  // outcomes of get().
  for (int i = 0; i < 10000; i += 10) w.destroyImmediate(refs[size_t(i)]->gameObject());
  for (auto _ : state) {
    int live = 0;
    for (auto& r : refs) live += r.get() != nullptr;
    // Without a use of the count the compiler could drop the whole look-up loop.
    benchmark::DoNotOptimize(live);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RefLookups10k)->Unit(benchmark::kMicrosecond);

// 1,000 objects made and destroyed per frame in a world of 10,000.
void BM_Churn1kIn10k(benchmark::State& state) {
  // The standing 10,000 are started before timing; their updates remain part of each measured
  // step, on top of the churn.
  World w(1);
  populate(w, 10000);
  w.step();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      auto& g = w.create("shot");
      g.addComponent<Ticker>();
      w.destroy(g, 0);
    }
    w.step();
  }
}
BENCHMARK(BM_Churn1kIn10k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
