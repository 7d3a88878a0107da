// Headless frames at the portrait size 1080x1920 on Mesa's software GL:
// drawing a frame of 500 sprites of five textures (interleaved, so no two
// neighbours batch: the worst case) and a line, reading the frame back into
// memory, and writing it as a PNG; with the heap allocations of a steady frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/line_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

// A 1080x1920 headless app with a camera, sprites from the shipped assets and a line.
class PortraitFrame {
 public:
  PortraitFrame() : _window({.size = {1080, 1920}, .headless = true}) {
    engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(_window));
    _app.Load([](engine::Scene& s) {
      auto& cam = s.CreateObject("Camera");
      cam.GetTransform().SetPosition({0, 0, -10});
      auto& camera = cam.AddComponent<engine::Camera>();
      camera.SetOrthographic(true);
      auto& assets = engine::RenderAssets::Current();
      const char* names[] = {"ball", "piece_disc", "fruit", "button", "panel"};
      for (int i = 0; i < 500; ++i) {
        auto& go = s.CreateObject("Sprite");
        go.GetTransform().SetPosition({(i % 20) * 0.28f - 2.7f, (i / 20) * 0.4f - 4.8f, 0});
        auto& r = go.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(assets.LoadSprite(names[i % 5]));
        r.SetColor({1, 1 - (i % 7) * 0.1f, 1, 1});
      }
      auto& line = s.CreateObject("Line").AddComponent<engine::LineRenderer>();
      line.SetPositionCount(64);
      for (int i = 0; i < 64; ++i) line.SetPosition(i, {i * 0.09f - 2.8f, (i % 2) * 0.3f, 0});
      line.SetWidth(0.05f);
    });
    _app.Step(5);
  }
  // The GL backend goes while its window's context still exists.
  ~PortraitFrame() { engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>()); }
  test_support::TestApp& App() { return _app; }

 private:
  test_support::TestApp _app;  // first: the render system needs a current app
  engine::Window _window;
};

void BM_DrawPortraitFrame(benchmark::State& state) {
  PortraitFrame frame;
  long before = engine::Allocations();
  long frames = 0;
  for (auto _ : state) {
    frame.App().Step();
    glFinish();  // the software rasteriser works behind the calls; count its work too
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::Allocations() - before) / static_cast<double>(frames);
  state.counters["batches"] = static_cast<double>(engine::RenderSystem::Current().LastFrame().Batches().size());
}
BENCHMARK(BM_DrawPortraitFrame)->Unit(benchmark::kMillisecond);

void BM_ReadBackPortraitFrame(benchmark::State& state) {
  PortraitFrame frame;
  engine::Image image;
  for (auto _ : state) {
    engine::RenderSystem::Current().ReadPixels(image);
    benchmark::DoNotOptimize(image.Bytes().data());
  }
}
BENCHMARK(BM_ReadBackPortraitFrame)->Unit(benchmark::kMillisecond);

void BM_WritePortraitPng(benchmark::State& state) {
  PortraitFrame frame;
  engine::Image image = engine::RenderSystem::Current().ReadPixels();
  const auto file = std::filesystem::temp_directory_path() / "prototypes-frame-bench.png";
  for (auto _ : state) image.WritePng(file);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_WritePortraitPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
