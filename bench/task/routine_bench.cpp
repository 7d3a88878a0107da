// Routines on the main loop: one frame with N routines that each wait a
// frame or a short time and step again, with the heap allocations of a
// steady-state frame (there should be none); and the cost of a routine
// from start to end (an ExecNextFrame-style call).
#include <benchmark/benchmark.h>

#include "bench/support/steady_frames.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/task/routine.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

struct Host : engine::Component {};

engine::Task<void> Loop(float wait, long& steps) {
  for (;;) {
    benchmark::DoNotOptimize(++steps);
    if (wait > 0) co_await engine::WaitSeconds(wait);
    else co_await engine::NextFrame();
  }
}

engine::Task<void> Once(long& steps) {
  co_await engine::NextFrame();
  benchmark::DoNotOptimize(++steps);
}

Host& LoadHost(test_support::TestApp& app) {
  app.Load([](engine::Scene& s) { s.CreateObject("Host").AddComponent<Host>(); });
  return *app.Scene().Find("Host")->GetComponent<Host>();
}

void RunFrames(benchmark::State& state, float wait) {
  test_support::TestApp app;
  Host& host = LoadHost(app);
  long steps = 0;
  for (int i = 0; i < state.range(0); ++i) engine::StartRoutine(host, Loop(wait, steps));
  long frames = bench_support::StepSteadyFrames(state, app);
  state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.range(0) * frames),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RoutinesNextFrame(benchmark::State& state) { RunFrames(state, 0); }
void BM_RoutinesWaitSeconds(benchmark::State& state) { RunFrames(state, 0.05f); }

void BM_RoutineStartToEnd(benchmark::State& state) {
  test_support::TestApp app;
  Host& host = LoadHost(app);
  long steps = 0;
  app.Step();
  long before = engine::Allocations();
  long routines = 0;
  for (auto _ : state) {
    engine::StartRoutine(host, Once(steps));
    app.Step();  // runs the second step; the next frame frees it
    ++routines;
  }
  state.counters["allocs_per_routine"] =
      static_cast<double>(engine::Allocations() - before) / static_cast<double>(routines);
}

}  // namespace

BENCHMARK(BM_RoutinesNextFrame)->Arg(1)->Arg(100)->Arg(1000);
BENCHMARK(BM_RoutinesWaitSeconds)->Arg(100)->Arg(1000);
BENCHMARK(BM_RoutineStartToEnd);

BENCHMARK_MAIN();
