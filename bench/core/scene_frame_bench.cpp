// One frame of a scene of 1,000 objects, each with an Update component that
// moves its transform, and the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include "bench/support/steady_frames.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

class Spinner : public engine::Component {
 protected:
  void Update() override {
    auto& t = GetTransform();
    engine::Vector3 p = t.LocalPosition();
    p.x += engine::Time::DeltaTime();
    if (p.x > 10) p.x = -10;
    t.SetLocalPosition(p);
  }
};

void BuildScene(engine::Scene& s, int count) {
  for (int i = 0; i < count; ++i) s.CreateObject("Spinner").AddComponent<Spinner>();
}

void BM_SceneFrame1000(benchmark::State& state) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) { BuildScene(s, 1000); });
  long frames = bench_support::StepSteadyFrames(state, app);
  state.counters["ns_per_object"] = benchmark::Counter(1000.0 * static_cast<double>(frames),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneFrame1000);

}  // namespace

BENCHMARK_MAIN();
