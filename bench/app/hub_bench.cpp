// One frame of the hub at 1080x1920 on the null backend (the UI's canvas
// update and the draw-list build, no GPU), and its heap allocations.
#include <benchmark/benchmark.h>

#include "app/build_list.h"
#include "app/registration.h"
#include "bench/support/steady_frames.h"
#include "engine/render/render_system.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

void BM_HubFrame(benchmark::State& state) {
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  app.App().GetScenes().SetBuildList(app::AppBuildList());
  app.App().GetScenes().LoadSceneNow(app.App().GetScenes().IndexOf("Hub"));
  bench_support::StepSteadyFrames(state, app);
  state.counters["draw_items"] = static_cast<double>(engine::RenderSystem::Current().LastFrame().ItemCount());
}
BENCHMARK(BM_HubFrame);

}  // namespace

BENCHMARK_MAIN();
