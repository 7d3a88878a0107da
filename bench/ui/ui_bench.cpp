// A canvas of 1,000 images drawn on the null backend: one frame of the
// canvas update and draw-list build (no GPU), with every mesh rebuilt
// (all dirty each frame) and steady (nothing dirty), and the heap
// allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

constexpr int kImages = 1000;
constexpr int kPerPanel = 25;

std::shared_ptr<engine::Sprite> PanelSprite() {
  engine::SpriteSettings s;
  s.rect = {0, 0, 32, 32};
  s.border = {8, 8, 8, 8};
  auto texture = std::make_shared<engine::Texture>(engine::Image(32, 32, engine::Color32::White()));
  return std::make_shared<engine::Sprite>(texture, s);
}

engine::RectTransform& Node(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                            engine::Vector2 at, engine::Vector2 size) {
  auto& rect = *scene.CreateObject<engine::RectTransform>(name, parent).GetNode<engine::RectTransform>();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

// A scaled 1080x1920 overlay canvas holding 40 panels of 25 images each; every fourth image is sliced.
std::vector<engine::UIImage*> BuildCanvas(test_support::TestApp& app) {
  std::vector<engine::UIImage*> images;
  auto sprite = PanelSprite();
  app.Load([&](engine::Scene& scene) {
    auto& canvas = scene.CreateObject<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    for (int p = 0; p < kImages / kPerPanel; ++p) {
      auto& panel = Node(scene, "Panel" + std::to_string(p), &canvas.GetTransform(),
                         {540, 24.0f + 48.0f * static_cast<float>(p)}, {1080, 48});
      for (int i = 0; i < kPerPanel; ++i) {
        auto& node = Node(scene, "Image", &panel, {20.0f + 42.0f * static_cast<float>(i), 24}, {40, 40});
        auto& image = node.GetGameObject().AddComponent<engine::UIImage>();
        image.SetSprite(sprite);
        if (i % 4 == 0) image.SetType(engine::UIImage::Type::Sliced);
        images.push_back(&image);
      }
    }
  });
  app.Step(3);  // warm up: everything built once, every buffer at its size
  return images;
}

void BM_UiCanvas1000_AllDirty(benchmark::State& state) {
  test_support::TestApp app;
  std::vector<engine::UIImage*> images = BuildCanvas(app);
  engine::RenderSystem& render = engine::RenderSystem::Current();
  for (auto _ : state) {
    for (engine::UIImage* image : images) image->SetVerticesDirty();
    render.Render();
  }
  state.counters["draw_items"] = static_cast<double>(render.LastFrame().ItemCount());
}
BENCHMARK(BM_UiCanvas1000_AllDirty)->Unit(benchmark::kMicrosecond);

void BM_UiCanvas1000_Steady(benchmark::State& state) {
  test_support::TestApp app;
  BuildCanvas(app);
  engine::RenderSystem& render = engine::RenderSystem::Current();
  const long before = engine::Allocations();
  long frames = 0;
  for (auto _ : state) {
    render.Render();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::Allocations() - before) / static_cast<double>(frames);
  state.counters["draw_items"] = static_cast<double>(render.LastFrame().ItemCount());
}
BENCHMARK(BM_UiCanvas1000_Steady)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
