#pragma once
// The measured loop of a frame benchmark: warm the app up, then step one
// frame per iteration and report the heap allocations per steady frame.
// Needs the engine_allocation_counter library in the same program.
#include <benchmark/benchmark.h>

#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace bench_support {

// Returns the frames stepped.
inline long StepSteadyFrames(benchmark::State& state, test_support::TestApp& app, int warmUpFrames = 10) {
  app.Step(warmUpFrames);  // Starts done, text rasterised, every buffer at its size
  const long before = engine::Allocations();
  long frames = 0;
  for (auto _ : state) {
    app.Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::Allocations() - before) / static_cast<double>(frames);
  return frames;
}

}  // namespace bench_support
