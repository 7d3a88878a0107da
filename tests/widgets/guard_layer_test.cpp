// The guard layer as a component: the hole around its target at canvas
// scales, pivots and preserved aspects; touches passing only inside the
// hole; what rebuilds it and what does not; its click event; its material.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "tests/widgets/widget_fixture.h"

namespace widget_test {
namespace {

using engine::ImageType;
using PellowUtil::GuardLayerImage;

// Builds a canvas with a screen-wide button beneath the guard layer, taps points on it and tells
// from two click counters which of them took the touch. A test goes through the same steps: build
// the scene, set the target or margin, step a frame so that the layer works out its hole, then
// compare the hole's edges and tap around them. The hole is checked in canvas units but taps are
// in screen pixels, so the two agree only at canvas scale 1. The counters belong to the fixture
// and run on when a test builds several scenes.
class GuardLayer : public WidgetFixture {
 protected:
  // Under the layer: a screen-wide button counting the touches that pass, and `build`'s objects.
  void BuildWithLayer(const std::function<void(engine::Scene&, engine::Transform&)>& build, float canvasScale = 1) {
    // A wider screen at larger scales keeps the canvas 1080 units across.
    dynamic_cast<engine::NullBackend&>(engine::RenderSystem::Current().Backend())
        .SetFrameSize({static_cast<int>(1080 * canvasScale), 1920});
    // Creation order sets the stacking: the button first, then the objects of `build`, the layer
    // last and so on top of them.
    Build([&](engine::Scene& scene, engine::Transform& canvas) {
      canvas.GetGameObject().GetComponent<engine::Canvas>()->SetScaleFactor(canvasScale);
      // The screen's height stays 1920 pixels, so at scale 2 the canvas is 1080 x 960 units on a
      // 2160 x 1920 screen.
      const Vector2 units{1080, 1920 / canvasScale};
      auto& below = Node(scene, "Below", &canvas, units * 0.5f, units).GetGameObject();
      below.AddComponent<engine::UIImage>();
      below.AddComponent<engine::Button>();
      if (build) build(scene, canvas);
      AddLayer(scene, canvas, units);
    });
    Get<engine::Button>("Below").OnClick().AddListener([this] { ++passed; });
    Layer().onClickAction.AddListener([this] { ++caught; });
    // The layer stretches itself over its parent in its first frame; until then it is a 10 x 10
    // node and would miss most taps.
    app.Step();
  }
  // Taps `at` (screen pixels) and says which of the two took it.
  const char* TapResult(Vector2 at) {
    // Differences are compared, not totals, because earlier taps have already raised the counters.
    // A touch that reached both, or one counted twice, gives "neither or both".
    const int p = passed, c = caught;
    app.Tap(at);
    if (passed - p == 1 && caught == c) return "passed";
    if (caught - c == 1 && passed == p) return "caught";
    return "neither or both";
  }

  int passed = 0;
  int caught = 0;
};

// The edges are the target's drawn rectangle grown by the margin (10, 20). At scale 1, a 200 x 100
// target centred on (500, 300) spans 400..600 by 250..350, so the hole is 390..610 by 230..370.
// With the aspect kept, the wide sprite fills only 100 x 50 of its 100 x 100 box, 275..325 in
// height, which gives 255..345.
TEST_F(GuardLayer, TheHoleSurroundsTheTargetWithItsMarginWhateverTheCanvasScaleAndPivot) {
  engine::SpriteSettings wide, tall;
  wide.rect = {0, 0, 200, 100};
  tall.rect = {0, 0, 100, 200};
  struct Case {
    const char* name;
    float canvasScale;
    Vector2 center, size, pivot;  // in canvas units
    std::shared_ptr<engine::Sprite> aspectSprite;
    float l, r, b, t;
  } cases[] = {
      {"scale 1", 1, {500, 300}, {200, 100}, {0.5f, 0.5f}, nullptr, 390, 610, 230, 370},
      {"canvas scale 2", 2, {500, 300}, {200, 100}, {0.5f, 0.5f}, nullptr, 390, 610, 230, 370},
      {"pivot (0, 0)", 1, {500, 300}, {200, 100}, {0, 0}, nullptr, 490, 710, 280, 420},
      {"aspect kept, wide sprite",
       1,
       {500, 300},
       {100, 100},
       {0.5f, 0.5f},
       MakeSprite(200, 100, wide),
       440,
       560,
       255,
       345},
      {"aspect kept, tall sprite",
       1,
       {500, 300},
       {100, 100},
       {0.5f, 0.5f},
       MakeSprite(100, 200, tall),
       465,
       535,
       230,
       370},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildWithLayer(
        [&](engine::Scene& scene, engine::Transform& canvas) {
          auto& node = Node(scene, "Target", &canvas, c.center, c.size);
          node.SetPivot(c.pivot);
          // The pivot point is put on `center` again after the pivot changes. With pivot (0, 0)
          // that makes (500, 300) the target's lower-left corner, so the hole starts at 500 - 10 =
          // 490 and ends at 700 + 10 = 710.
          node.SetAnchoredPosition(c.center);
          if (c.aspectSprite) {
            auto& image = node.GetGameObject().AddComponent<engine::UIImage>();
            image.SetSprite(c.aspectSprite);
            image.SetPreserveAspect(true);
          }
        },
        c.canvasScale);
    Layer().margin({10, 20});
    Layer().SetTargetObject(&Get("Target"));
    // The margin and target take effect when the frame rebuilds the layer, so the hole can be read
    // only after this step.
    app.Step();
    ExpectHole(c.l, c.r, c.b, c.t);
    EXPECT_NEAR(Layer().scaleX, 1, 1e-5f);
    // Turns canvas units into the pixels a tap takes: at scale 2 the corner (390, 230) is tapped
    // at (780, 460).
    const float k = c.canvasScale;
    // Edges belong to the hole.
    EXPECT_STREQ(TapResult({c.l * k, c.b * k}), "passed");
    EXPECT_STREQ(TapResult({c.r * k, c.t * k}), "passed");
    // One unit beyond the left edge, then one above the top, each at the middle of the other axis
    // so that only one edge is tested at a time.
    EXPECT_STREQ(TapResult({(c.l - 1) * k, (c.b + c.t) * 0.5f * k}), "caught");
    EXPECT_STREQ(TapResult({(c.l + c.r) * 0.5f * k, (c.t + 1) * k}), "caught");
  }
}

TEST_F(GuardLayer, WithNoTargetEverItDrawsNothingAndCatchesEveryTouchButTheOrigin) {
  BuildWithLayer(nullptr);
  app.Step();
  EXPECT_EQ(LayerMesh().VertexCount(), 0);
  ExpectHole(0, 0, 0, 0);
  // All four edges are 0 and edges count as inside, so the hole is the single point (0, 0).
  EXPECT_STREQ(TapResult({0, 0}), "passed");
  EXPECT_STREQ(TapResult({1, 1}), "caught");
  EXPECT_STREQ(TapResult({300, 500}), "caught");
  EXPECT_EQ(caught, 2);  // once per click
}

TEST_F(GuardLayer, AfterTheTargetIsClearedItDrawsNothingButKeepsTheLastHole) {
  BuildWithLayer([](engine::Scene& scene, engine::Transform& canvas) {
    Node(scene, "Target", &canvas, {200, 200}, {100, 100});
  });
  Layer().SetTargetObject(&Get("Target"));
  app.Step();
  // Four quads of four vertices each.
  EXPECT_EQ(LayerMesh().VertexCount(), 16);
  Layer().SetTargetObject(nullptr);
  app.Step();
  EXPECT_EQ(LayerMesh().VertexCount(), 0);
  // The target spans 150..250 on both axes and no margin was set. Clearing it empties the mesh but
  // not the edges, so touches still pass there.
  ExpectHole(150, 250, 150, 250);
  EXPECT_STREQ(TapResult({200, 200}), "passed");
  EXPECT_STREQ(TapResult({400, 400}), "caught");
}

TEST_F(GuardLayer, ATargetMovedByATweenLeavesTheHoleBehindUntilTheLayerRebuilds) {
  BuildWithLayer([](engine::Scene& scene, engine::Transform& canvas) {
    Node(scene, "Target", &canvas, {200, 200}, {100, 100});
  });
  Layer().SetTargetObject(&Get("Target"));
  app.Step();
  // The canvas's centre is its nodes' local origin: (400, 600) on the screen.
  engine::Tweens::MoveLocal(Get("Target").GetTransform(), {400 - 540, 600 - 960, 0}, 0.5f);
  // One second outlasts the half-second tween, so the target is at rest in its new place when the
  // hole is checked.
  app.StepSeconds(1);
  ExpectHole(150, 250, 150, 250);
  EXPECT_STREQ(TapResult({400, 600}), "caught");
  Layer().SetColor({0, 0, 0, 0.5f});  // any rebuild finds the target where it is now
  app.Step();
  ExpectHole(350, 450, 550, 650);
  EXPECT_STREQ(TapResult({400, 600}), "passed");
}

TEST_F(GuardLayer, AMarginEqualToTheCurrentOneDoesNotRebuildTheLayer) {
  BuildWithLayer([](engine::Scene& scene, engine::Transform& canvas) {
    Node(scene, "Target", &canvas, {200, 200}, {100, 100});
  });
  Layer().SetTargetObject(&Get("Target"));
  Layer().margin({5, 5});
  app.Step();
  // The two heights are different floats, so this holds only if the setter compares with a
  // tolerance.
  Layer().margin({5, 5.000001f});
  // The flags are read before the next step, since a rebuild would clear them.
  EXPECT_FALSE(Layer().VerticesDirty());
  EXPECT_FALSE(Layer().MaterialDirty());
  EXPECT_EQ(Layer().margin(), (Vector2{5, 5}));
  Layer().margin({6, 5});
  EXPECT_TRUE(Layer().VerticesDirty());
  app.Step();
  // 200 - 50 - 6 = 144 across and 200 - 50 - 5 = 145 up.
  ExpectHole(144, 256, 145, 255);
}

TEST_F(GuardLayer, ItsFirstFrameStretchesItOverItsParentAndANewTargetIsNoticedByTheFrameCheck) {
  // `BuildWithLayer` would already step a frame, and the layer must be seen here before its first
  // one.
  Build([](engine::Scene& scene, engine::Transform& canvas) {
    AddLayer(scene, canvas, {540, 960});
    Node(scene, "A", &canvas, {100, 100}, {50, 50});
    Node(scene, "B", &canvas, {300, 300}, {50, 50});
  });
  EXPECT_FALSE(Layer().initialized);
  app.Step();
  EXPECT_TRUE(Layer().initialized);
  auto* rect = Layer().GetRectTransform();
  EXPECT_EQ(rect->AnchorMin(), (Vector2{0, 0}));
  EXPECT_EQ(rect->AnchorMax(), (Vector2{1, 1}));
  EXPECT_EQ(rect->Pivot(), (Vector2{0, 0}));
  EXPECT_EQ(rect->Size(), (Vector2{540, 960}));
  // A target written straight into the field (as a scene file does) is seen by the next frame's check.
  Layer().targetObject = &Get("A");
  app.Step();
  // The layer remembers the rectangle it last followed, which lets a plain write to the field show
  // up as a change.
  EXPECT_EQ(Layer().lastRectTransform, Get("A").GetNode<engine::RectTransform>());
  ExpectHole(75, 125, 75, 125);
  Layer().targetObject = &Get("B");
  app.Step();
  ExpectHole(275, 325, 275, 325);
}

TEST_F(GuardLayer, ItsMaterialCarriesItsColourAndTheTargetsTexture) {
  engine::SpriteSettings s;
  s.rect = {0, 0, 32, 32};
  auto sprite = MakeSprite(32, 32, s);
  BuildWithLayer([&](engine::Scene& scene, engine::Transform& canvas) {
    AddImage(scene, canvas, "Target", {200, 200}, {100, 100}, sprite, ImageType::Simple);
  });
  Layer().SetColor({0.1f, 0.2f, 0.3f, 0.7f});
  Layer().SetTargetObject(&Get("Target"));
  app.Step();
  const auto& material = Layer().SharedMaterial();
  ASSERT_TRUE(material);
  EXPECT_EQ(material->GetShader()->Name(), GuardLayerImage::kShaderName);
  EXPECT_EQ(material->GetColor("_Color"), (engine::Color{0.1f, 0.2f, 0.3f, 0.7f}));
  const auto& renderer = Layer().GetCanvasRenderer();
  EXPECT_EQ(renderer.MaterialCount(), 1);
  // The same pointer, so the renderer draws with the layer's own material and not a copy.
  EXPECT_EQ(renderer.GetMaterial(0), material.get());
  EXPECT_EQ(renderer.GetTexture(), sprite->GetTexture().get());
  // A colour change reaches the shader too; the material is made once.
  const engine::Material* first = material.get();
  Layer().SetColor({1, 0, 0, 0.5f});
  app.Step();
  // The same object with a new colour: the material is updated in place.
  EXPECT_EQ(Layer().SharedMaterial().get(), first);
  EXPECT_EQ(first->GetColor("_Color"), (engine::Color{1, 0, 0, 0.5f}));
}

// Runs without the fixture because the app needs its own options, with an assets directory that
// holds no shaders.
TEST(GuardLayerShader, WithoutItsShaderTheLayerLogsTheErrorAtEveryMaterialUpdate) {
  const auto empty = std::filesystem::temp_directory_path() / "guard_layer_no_shaders";
  std::filesystem::create_directories(empty);
  engine::AppOptions options = test_support::QuietOptions();
  options.assetsDir = empty;
  test_support::TestApp app(options);
  app.Load([](engine::Scene& scene) {
    auto& canvas = scene.CreateObject<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    Node(scene, "Layer", &canvas.GetTransform(), {0, 0}, {10, 10}).GetGameObject().AddComponent<GuardLayerImage>();
  });
  // Two frames but one error: the first updates the material and fails, and the second has nothing
  // to update.
  app.Step(2);
  auto& layer = *app.Scene().Find("Layer")->GetComponent<GuardLayerImage>();
  EXPECT_FALSE(layer.SharedMaterial());
  // Forces another material update, which looks for the shader again and logs the second error.
  layer.SetMaterialDirty();
  app.Step();
  int errors = 0;
  for (const auto& line : app.Log().Captured())
    if (line.level == engine::LogLevel::Error && line.text == "シェーダーが見つかりません") ++errors;
  EXPECT_EQ(errors, 2);
}

}  // namespace
}  // namespace widget_test
