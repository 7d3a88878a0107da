// Headless frames of 500 lit cubes under one directional light, seen by a
// perspective camera at the portrait size 1080x1920: on Mesa's software GL
// (collecting, uploading the placements and rasterising) and on the null
// backend (the engine's own share: placing and culling the copies, sorting,
// grouping them into instanced calls); with the heap allocations of a
// steady frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/steady_frames.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

void BuildCubes(engine::Scene& s) {
  auto& cam = s.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 14, -22});
  cam.GetTransform().SetRotation(engine::Quaternion::Euler(30, 0, 0));
  cam.AddComponent<engine::Camera>();
  auto& sun = s.CreateObject("Sun");
  sun.GetTransform().SetRotation(engine::Quaternion::Euler(50, -30, 0));
  sun.AddComponent<engine::Light>();
  // One mesh for all, as a scene of copies of one template has; ten materials, so ten batches.
  auto cube = engine::primitive_mesh::Create(engine::PrimitiveType::Cube);
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (int i = 0; i < 10; ++i) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Lit/Default"));
    m->SetMainColor({0.3f + i * 0.07f, 0.8f - i * 0.05f, 0.5f, 1});
    materials.push_back(m);
  }
  for (int i = 0; i < 500; ++i) {
    auto& go = s.CreateObject("Cube");
    go.GetTransform().SetPosition({(i % 25) * 1.2f - 15, 0, (i / 25) * 1.2f - 4});
    go.GetTransform().SetRotation(engine::Quaternion::Euler(0, i * 7.0f, 0));
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.SetMesh(cube);
    r.SetSharedMaterial(materials[static_cast<std::size_t>(i % 10)]);
  }
}

void BM_Draw500LitCubesOnSoftwareGl(benchmark::State& state) {
  test_support::TestApp app;
  engine::Window window({.size = {1080, 1920}, .headless = true});
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(window));
  app.Load(BuildCubes);
  app.Step(10);  // warm up: programs built, buffers at their size
  const long before = engine::Allocations();
  long frames = 0;
  for (auto _ : state) {
    app.Step();
    glFinish();  // the software rasteriser works behind the calls; count its work too
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::Allocations() - before) / static_cast<double>(frames);
  state.counters["batches"] = static_cast<double>(engine::RenderSystem::Current().LastFrame().Batches().size());
  state.counters["draw_calls"] = static_cast<double>(engine::RenderSystem::Current().LastFrame().MeshCalls().size());
  state.counters["lit_vertices"] = static_cast<double>(engine::RenderSystem::Current().LastFrame().LitVertexCount());
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>());
}
BENCHMARK(BM_Draw500LitCubesOnSoftwareGl)->Unit(benchmark::kMillisecond);

void BM_Collect500LitCubesOnTheNullBackend(benchmark::State& state) {
  test_support::TestApp app;
  app.Load(BuildCubes);
  bench_support::StepSteadyFrames(state, app);
}
BENCHMARK(BM_Collect500LitCubesOnTheNullBackend)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
