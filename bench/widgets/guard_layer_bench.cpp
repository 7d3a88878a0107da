// The guard layer on the null backend (no GPU): a canvas update that
// rebuilds the layer around a tiled target at the tile cap (32 x 32 centre
// tiles, 1,156 fill quads), and one frame of the Tutorial scene where
// nothing changes, with its heap allocations and mesh rebuilds per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/build_list.h"
#include "app/registration.h"
#include "bench/support/steady_frames.h"
#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"
#include "widgets/guard_layer_image.h"

namespace {

// With both anchors on the parent's corner, the size delta is the rect's whole size and does not
// stretch with the parent.
engine::RectTransform& Node(engine::Scene& scene, const char* name, engine::Transform* parent, engine::Vector2 at,
                            engine::Vector2 size) {
  auto& rect = *scene.CreateObject<engine::RectTransform>(name, parent).GetNode<engine::RectTransform>();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

// Times a canvas update in which only the layer is marked dirty. The quad count comes from the
// target's grid: the 32-pixel sprite less two 8-pixel borders leaves a 16-pixel tile, (528 - 16) /
// 16 = 32 tiles a side, a border strip at each end makes 34, and 34 x 34 = 1,156.
void BM_GuardLayerRebuildAroundTiledTargetAtCap(benchmark::State& state) {
  test_support::TestApp app;
  engine::SpriteSettings s;
  s.rect = {0, 0, 32, 32};
  s.border = {8, 8, 8, 8};
  auto texture = std::make_shared<engine::Texture>(engine::Image(32, 32, engine::Color32::White()));
  auto sprite = std::make_shared<engine::Sprite>(texture, s);
  app.Load([&](engine::Scene& scene) {
    auto& canvas = scene.CreateObject<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Tiles of 16 x 16 over a 528 x 528 target: 32 columns and 32 rows inside the borders.
    auto& image = Node(scene, "Target", &canvas.GetTransform(), {540, 960}, {528, 528})
                      .GetGameObject()
                      .AddComponent<engine::UIImage>();
    image.SetSprite(sprite);
    image.SetType(engine::ImageType::Tiled);
    Node(scene, "Layer", &canvas.GetTransform(), {540, 960}, {1080, 1920})
        .GetGameObject()
        .AddComponent<PellowUtil::GuardLayerImage>();
  });
  auto& layer = *app.Scene().Find("Layer")->GetComponent<PellowUtil::GuardLayerImage>();
  layer.SetTargetObject(app.Scene().Find("Target"));
  // Lets the first builds happen before the count is read, so their allocations stay out of
  // allocs_per_rebuild.
  app.Step(3);
  const long before = engine::Allocations();
  long rebuilds = 0;
  for (auto _ : state) {
    // Marked again on each pass, since an update with nothing dirty would give the loop no rebuild
    // to time.
    layer.SetVerticesDirty();
    engine::Canvas::ForceUpdateCanvases();
    ++rebuilds;
  }
  state.counters["vertices"] = layer.GetCanvasRenderer().GetMesh().VertexCount();
  state.counters["allocs_per_rebuild"] =
      static_cast<double>(engine::Allocations() - before) / static_cast<double>(rebuilds);
}
BENCHMARK(BM_GuardLayerRebuildAroundTiledTargetAtCap);

void BM_TutorialSteadyFrame(benchmark::State& state) {
  test_support::TestApp app;
  // Here app:: still names the namespace although a local variable is called app, because lookup
  // before :: skips variables. Types and the build list go in before the scene is looked up by
  // name and loaded.
  app::RegisterAllTypes(app.App());
  app.App().GetScenes().SetBuildList(app::AppBuildList());
  app.App().GetScenes().LoadSceneNow(app.App().GetScenes().IndexOf("Tutorial"));
  app.Step(10);
  auto& layer = *app.Scene().FindObjectOfType<PellowUtil::GuardLayerImage>();
  const auto rebuildsBefore = layer.MeshRebuildCount();
  // Warm-up is 0 because the ten frames above have done it. The default of 10 would step more
  // frames after rebuildsBefore was read, and their rebuilds would be charged to the measured
  // frames.
  const long frames = bench_support::StepSteadyFrames(state, app, 0);
  state.counters["layer_rebuilds_per_frame"] =
      static_cast<double>(layer.MeshRebuildCount() - rebuildsBefore) / static_cast<double>(frames);
  state.counters["draw_items"] = static_cast<double>(engine::RenderSystem::Current().LastFrame().ItemCount());
}
BENCHMARK(BM_TutorialSteadyFrame);

}  // namespace

BENCHMARK_MAIN();
