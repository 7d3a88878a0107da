// The canvas update: dirty meshes rebuilt before dirty materials, nothing
// rebuilt on a frame that changes nothing (and nothing allocated), what
// makes a graphic dirty, and what reaches the draw list: positions in
// screen pixels, vertex alpha from canvas groups, tints, canvas order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/ui_fixture.h"

namespace ui_test {
namespace {

using namespace engine;

// One log shared by all counting graphics, in call order. Separate counters could not show that
// B's mesh came before A's material.
std::vector<std::string> g_rebuilds;

// Logs each rebuild under the object's name and then calls the base class, so the graphic still
// produces its normal quad. Tests that count drawn vertices depend on that.
class CountingGraphic : public Graphic {
 public:
  CountingGraphic() = default;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override {
    g_rebuilds.push_back(GetGameObject().Name() + ":mesh");
    Graphic::OnPopulateMesh(vh);
  }
  void UpdateMaterial() override {
    g_rebuilds.push_back(GetGameObject().Name() + ":material");
    Graphic::UpdateMaterial();
  }
};

class CanvasUpdate : public UiFixture {
 protected:
  // The log is a global and outlives a test, so entries from an earlier test in the same process
  // have to be dropped.
  CanvasUpdate() { g_rebuilds.clear(); }
  // A is created before B, and the expected logs rely on this order.
  void BuildTwo() {
    Build([](engine::Scene& scene, Transform& canvas) {
      Node(scene, "A", &canvas, {100, 100}, {50, 50}).GetGameObject().AddComponent<CountingGraphic>();
      Node(scene, "B", &canvas, {200, 100}, {50, 50}).GetGameObject().AddComponent<CountingGraphic>();
    });
  }
  // Steps one frame and returns a copy of what it rebuilt. Clearing first also discards anything
  // logged since the last call, so each result describes a single frame.
  std::vector<std::string> Frame() {
    g_rebuilds.clear();
    app.Step();
    return g_rebuilds;
  }
  // The overlay pass of the last frame.
  const DrawList& Drawn() { return RenderSystem::Current().LastFrame(); }
};

TEST_F(CanvasUpdate, EveryDirtyMeshIsRebuiltBeforeAnyDirtyMaterialAndSteadyFramesRebuildNothing) {
  BuildTwo();
  // The first frame finds both graphics fully dirty. Going through them one by one would give
  // A:mesh, A:material, B:mesh, B:material instead.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"A:mesh", "B:mesh", "A:material", "B:material"}));
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(Frame().empty());
}

// The second frame changes nothing, so the count stays at 1. Marking A's vertices dirty then
// raises A to 2 and leaves B alone.
TEST_F(CanvasUpdate, EachGraphicCountsTheRebuildsOfItsMesh) {
  BuildTwo();
  Frame();
  Frame();
  auto count = [&](const char* name) { return Get(name).GetComponent<CountingGraphic>()->MeshRebuildCount(); };
  EXPECT_EQ(count("A"), 1u);
  Get(std::string("A")).GetComponent<CountingGraphic>()->SetVerticesDirty();
  Frame();
  EXPECT_EQ(count("A"), 2u);
  EXPECT_EQ(count("B"), 1u);
}

TEST_F(CanvasUpdate, ChangesMarkOnlyWhatTheyAffect) {
  BuildTwo();
  // The first frame does the initial rebuild of everything, so that later frames show just the
  // effect of a single change.
  app.Step();
  Get<CountingGraphic>("A").SetColor({1, 0, 0, 1});
  EXPECT_EQ(Frame(), (std::vector<std::string>{"A:mesh"}));
  Get<CountingGraphic>("A").SetColor({1, 0, 0, 1});  // the same colour: nothing to do
  EXPECT_TRUE(Frame().empty());
  Get<CountingGraphic>("B").SetMaterialDirty();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"B:material"}));
  // A new size changes the quad's corners, so the mesh is rebuilt, but the material does not
  // depend on it.
  RectOf("B").SetSizeDelta({60, 50});
  EXPECT_EQ(Frame(), (std::vector<std::string>{"B:mesh"}));
  RectOf("A").SetAnchoredPosition({300, 300});  // moving is not reshaping
  EXPECT_TRUE(Frame().empty());
  Get<CountingGraphic>("A").SetAllDirty();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"A:mesh", "A:material"}));
  GameObject& b = Get("B");
  b.SetActive(false);
  b.SetActive(true);  // enabling again rebuilds everything
  EXPECT_EQ(Frame(), (std::vector<std::string>{"B:mesh", "B:material"}));
}

TEST_F(CanvasUpdate, ANewScaleFactorRebuildsEveryMesh) {
  BuildTwo();
  Get("Canvas").AddComponent<CanvasScaler>();
  // This frame takes up the initial rebuild and the scaler's first effect, leaving the change of
  // screen size as the only cause of what follows.
  app.Step();
  SetScreen({540, 960});
  // Meshes depend on the scale factor and materials do not, so no material entries may appear.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"A:mesh", "B:mesh"}));
}

TEST_F(CanvasUpdate, GraphicsReachTheOverlayPassInScreenPixelsWithTheirGroupsAlpha) {
  Build([](engine::Scene& scene, Transform& canvas) {
    auto& panel = Node(scene, "Panel", &canvas, {540, 960}, {1080, 1920});
    panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& inner = Node(scene, "Inner", &panel, {100, 100}, {50, 50});
    inner.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    inner.GetGameObject().AddComponent<UIImage>().SetColor({1, 1, 1, 0.8f});
  });
  app.Step();
  const DrawList& list = Drawn();
  // One quad of four vertices comes from the inner image. The panel has just a group and draws
  // nothing itself.
  ASSERT_EQ(list.Vertices().size(), 4u);
  // The 50 pixel square around (100, 100) runs from 75 to 125. Vertices 0 and 2 are opposite
  // corners, so together they fix both position and size.
  ExpectNear(list.Vertices()[0].position.XY(), {75, 75});
  ExpectNear(list.Vertices()[2].position.XY(), {125, 125});
  EXPECT_EQ(list.Vertices()[0].color.a, 51);  // 0.8 * 0.5 * 0.5 of 255

  // A group that ignores its parents starts over.
  Get<CanvasGroup>("Inner").SetIgnoreParentGroups(true);
  app.Step();
  // Without the panel's 0.5 the product is 0.8 * 0.5 = 0.4, and 0.4 * 255 = 102.
  EXPECT_EQ(Drawn().Vertices()[0].color.a, 102);
  // Nothing at all is drawn at alpha 0, but the graphic stays put.
  Get<CanvasGroup>("Inner").SetAlpha(0);
  app.Step();
  EXPECT_TRUE(Drawn().Vertices().empty());
}

TEST_F(CanvasUpdate, RendererTintAndAlphaMultiplyTheVertexColours) {
  Build([](engine::Scene& scene, Transform& canvas) {
    Node(scene, "Image", &canvas, {100, 100}, {50, 50})
        .GetGameObject()
        .AddComponent<UIImage>()
        .SetColor({1, 0.5f, 1, 1});
  });
  app.Step();
  UIImage& image = Get<UIImage>("Image");
  // Tint and alpha are set separately on the renderer and both multiply the graphic's colour. Red
  // is 1 * 0.5, green 0.5 * 1 and alpha 1 * 0.5. Each comes to 127.5 of 255 and rounds up to 128.
  image.GetCanvasRenderer().SetColor({0.5f, 1, 1, 1});
  image.GetCanvasRenderer().SetAlpha(0.5f);
  g_rebuilds.clear();
  app.Step();
  Color32 c = Drawn().Vertices()[0].color;
  EXPECT_EQ(c.r, 128);
  EXPECT_EQ(c.g, 128);
  EXPECT_EQ(c.b, 255);
  EXPECT_EQ(c.a, 128);
  // The mesh keeps the graphic's own colour.
  EXPECT_EQ(image.GetCanvasRenderer().GetMesh().DrawVertices()[0].color, Color32(255, 128, 255, 255));
}

// What a graphic submits is kept between frames: it must follow every change that reaches the screen.
TEST_F(CanvasUpdate, SubmittedVerticesFollowTheNodeTheMeshAndTheTint) {
  Build([](engine::Scene& scene, Transform& canvas) {
    Node(scene, "Image", &canvas, {100, 100}, {50, 50}).GetGameObject().AddComponent<UIImage>();
  });
  app.Step();
  UIImage& image = Get<UIImage>("Image");
  ExpectNear(Drawn().Vertices()[0].position.XY(), {75, 75});
  Get("Image").GetTransform().SetLocalPosition({-400, -800, 0});  // the canvas centre is at (540, 960)
  app.Step();
  // 540 - 400 = 140 and 960 - 800 = 160 give the new centre. Minus half the size of 50, the corner
  // is at (115, 135).
  ExpectNear(Drawn().Vertices()[0].position.XY(), {115, 135});
  image.SetColor({0, 1, 0, 1});
  app.Step();
  EXPECT_EQ(Drawn().Vertices()[0].color, Color32(0, 255, 0, 255));
  image.GetCanvasRenderer().SetColor({1, 1, 1, 0.5f});
  app.Step();
  EXPECT_EQ(Drawn().Vertices()[0].color, Color32(0, 255, 0, 128));
  // Going back to white must restore alpha 255. That works only if the tint is applied to the
  // mesh's own colours, not to the 128 submitted in the frame before.
  image.GetCanvasRenderer().SetColor(Color::White());
  app.Step();
  EXPECT_EQ(Drawn().Vertices()[0].color, Color32(0, 255, 0, 255));
  ExpectNear(Drawn().Vertices()[0].position.XY(), {115, 135});
}

// The canvas keeps its tree between frames: every change to it must show in the next frame.
TEST_F(CanvasUpdate, TreeChangesReachTheNextFrame) {
  BuildTwo();
  app.Step();
  // Steps a frame before counting, so each use sees the effect of the change just made. A plain
  // graphic is one quad, hence the division by 4.
  auto drawnCount = [&] {
    app.Step();
    return Drawn().Vertices().size() / 4;
  };
  ASSERT_EQ(drawnCount(), 2u);
  GameObject& a = Get("A");
  a.SetActive(false);
  EXPECT_EQ(drawnCount(), 1u);
  // This switches off just the component, while A above was switched off as a whole object. Both
  // have to take the graphic out of the drawing.
  Get("B").GetComponent<CountingGraphic>()->SetEnabled(false);
  EXPECT_EQ(drawnCount(), 0u);
  Node(app.Scene(), "C", &Get("Canvas").GetTransform(), {300, 100}, {50, 50})
      .GetGameObject()
      .AddComponent<CountingGraphic>();
  EXPECT_EQ(drawnCount(), 1u);
  a.SetActive(true);
  // A becomes a child of C, which is why destroying C below takes the count from 2 to 0 and not to
  // 1.
  a.GetTransform().SetParent(&Get("C").GetTransform(), true);
  EXPECT_EQ(drawnCount(), 2u);
  engine::Destroy(Get("C"));  // at the end of the next frame
  // The frame that carries out the destruction still draws both graphics. They are missing from
  // the one after.
  EXPECT_EQ(drawnCount(), 2u);
  EXPECT_EQ(drawnCount(), 0u);
}

TEST_F(CanvasUpdate, CanvasesDrawInSortingOrderAndChildrenOverParents) {
  Build([](engine::Scene& scene, Transform& canvas) {
    auto& back = Node(scene, "Back", &canvas, {100, 100}, {10, 10});
    back.GetGameObject().AddComponent<UIImage>().SetColor({1, 0, 0, 1});
    Node(scene, "Front", &back, {5, 5}, {10, 10}).GetGameObject().AddComponent<UIImage>().SetColor({0, 1, 0, 1});
    // Enabled after the first canvas, but sorted below it.
    auto& low = scene.CreateObject<RectTransform>("LowCanvas");
    low.AddComponent<Canvas>().SetSortingOrder(-1);
    Node(scene, "Backdrop", &low.GetTransform(), {100, 100}, {10, 10})
        .GetGameObject()
        .AddComponent<UIImage>()
        .SetColor({0, 0, 1, 1});
  });
  app.Step();
  const DrawList& list = Drawn();
  // Three quads of six indices each. Each image has two triangles, so triangles 0, 2 and 4 are the
  // first of each image in drawing order.
  ASSERT_EQ(list.Indices().size(), 18u);
  // Looks up the colour through the index list, because the order of the indices is what decides
  // which image is drawn over another.
  auto colourOf = [&](std::size_t triangle) { return list.Vertices()[list.Indices()[triangle * 3]].color; };
  EXPECT_EQ(colourOf(0), Color32(0, 0, 255, 255));
  EXPECT_EQ(colourOf(2), Color32(255, 0, 0, 255));
  EXPECT_EQ(colourOf(4), Color32(0, 255, 0, 255));
}

// One image gives one item in each pass that draws its canvas, so the item counts show where the
// canvas went in each render mode.
TEST_F(CanvasUpdate, CameraCanvasesDrawInTheirCamerasPassAndWorldCanvasesInEveryCamerasPass) {
  Build([](engine::Scene& scene, Transform& canvas) {
    Node(scene, "Image", &canvas, {100, 100}, {50, 50}).GetGameObject().AddComponent<UIImage>();
    for (const char* name : {"Near", "Far"}) {
      auto& eye = scene.CreateObject(name);
      eye.GetTransform().SetPosition({0, 0, -10});
      eye.AddComponent<Camera>().SetOrthographic(true);
    }
  });
  Canvas& canvas = Get<Canvas>("Canvas");
  Camera& near = Get<Camera>("Near");
  // The higher depth puts Near after Far although it was created first. The expected lists depend
  // on this order.
  near.SetDepth(1);
  auto itemsPerPass = [&] {
    app.Step();
    std::vector<std::uint32_t> items;
    for (const DrawPass& p : Drawn().Passes()) items.push_back(p.itemCount);
    return items;  // cameras by depth (Far, Near), then the overlay
  };
  EXPECT_EQ(itemsPerPass(), (std::vector<std::uint32_t>{0, 0, 1}));
  canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&near);
  EXPECT_EQ(itemsPerPass(), (std::vector<std::uint32_t>{0, 1, 0}));
  // The canvas still has Near set as its camera, yet Far draws it too: in world space the assigned
  // camera no longer limits where it appears.
  canvas.SetRenderMode(RenderMode::WorldSpace);
  EXPECT_EQ(itemsPerPass(), (std::vector<std::uint32_t>{1, 1, 0}));
}

// The scene mixes a group, sliced images and a text, so that the kept results of each are covered
// by the same measurement.
TEST_F(CanvasUpdate, ASteadyFrameOfImagesAndTextsAllocatesNothing) {
  Build([](engine::Scene& scene, Transform& canvas) {
    auto& panel = Node(scene, "Panel", &canvas, {540, 960}, {1080, 1920});
    panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.7f);
    for (int i = 0; i < 50; ++i) {
      auto& node = Node(scene, "Image" + std::to_string(i), &panel, {20.0f * i, 100}, {30, 30});
      node.GetGameObject().AddComponent<UIImage>().SetType(UIImage::Type::Sliced);
    }
    auto& label = Node(scene, "Label", &canvas, {540, 1500}, {600, 100});
    label.GetGameObject().AddComponent<Text>().SetText("Steady as she goes");
  });
  // The first frames build meshes, layouts and buffers and may allocate. Counting starts once they
  // are done.
  app.Step(3);
  const long before = engine::Allocations();
  app.Step(10);
  EXPECT_EQ(engine::Allocations() - before, 0);
  // One layout over all 13 frames: the text was reused, not laid out again without allocating.
  EXPECT_EQ(Get<Text>("Label").LayoutCount(), 1);
}

// The lists a touch fills (the canvases' order, the raycast targets, the
// hovered objects) were given their room when the scene loaded.
TEST_F(CanvasUpdate, TheFirstTouchOfASceneAllocatesNothing) {
  Build([](engine::Scene& scene, Transform& canvas) {
    auto& panel = Node(scene, "Panel", &canvas, {540, 960}, {1080, 1920});
    for (int i = 0; i < 20; ++i)
      Node(scene, "Image" + std::to_string(i), &panel, {50.0f * i, 960}, {40, 40})
          .GetGameObject()
          .AddComponent<UIImage>();
  });
  // No touch is made in these frames, so the measured one is the first the scene sees.
  app.Step(3);
  const long allocations = engine::AllocationsDuring([&] {
    app.Down(0, {200, 960});
    app.Step();
    app.Move(0, {400, 960});
    app.Step();
    app.Up(0, {400, 960});
    app.Step();
  });
  EXPECT_EQ(allocations, 0);
}

// A text keeps room for a usual length in its own strings, glyphs and mesh.
TEST_F(CanvasUpdate, AScoreGainingDigitsAllocatesNothing) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    auto& score = Node(scene, "Score", &canvas, {540, 1500}, {900, 100});
    score.GetGameObject().AddComponent<Text>().SetText("CurrentScore:0");
    // Longer than any score: the scratch the canvas and the draw list share is at its working size from the start.
    auto& title = Node(scene, "Title", &canvas, {540, 1700}, {900, 100});
    title.GetGameObject().AddComponent<Text>().SetText("Connect the pieces in their order");
  });
  app.Step(3);
  Text& score = Get<Text>("Score");
  const long allocations = engine::AllocationsDuring([&] {
    // Seven texts, from two digits to eight. The longest is 21 characters and fits the buffer with
    // its terminator. The value that ends the loop, 100000000, still fits an int.
    for (int points = 10; points <= 10000000; points *= 10) {
      // Formatting into a buffer on the stack keeps the test's own code from adding allocations to
      // the count.
      char text[32];
      std::snprintf(text, sizeof text, "CurrentScore:%d", points);
      score.SetText(text);
      app.Step();
    }
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(score.GetText(), "CurrentScore:10000000");
}

TEST_F(CanvasUpdate, ATimerTextChangingEveryFrameAllocatesNothing) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    auto& timer = Node(scene, "Timer", &canvas, {540, 1500}, {600, 100});
    timer.GetGameObject().AddComponent<Text>().SetText("01:00");
  });
  app.Step(3);
  Text& timer = Get<Text>("Timer");
  // The count is taken after the first frames, so the check below covers just the layouts made by
  // the countdown.
  const int laidOut = timer.LayoutCount();
  const long allocations = engine::AllocationsDuring([&] {
    for (int seconds = 59; seconds >= 0; --seconds) {
      char text[8];
      std::snprintf(text, sizeof text, "00:%02d", seconds);
      timer.SetText(text);
      app.Step();
    }
  });
  EXPECT_EQ(allocations, 0);
  // From 59 down to 0 there are 60 texts, each different from the one before, so each frame needs
  // exactly one layout. This also shows that the frames measured did real work.
  EXPECT_EQ(timer.LayoutCount(), laidOut + 60);
}

// Texture coordinates are fractions of the atlas size. A glyph at row 64 is at 0.25 in an atlas
// 256 high but at 0.125 in one 512 high, so quads laid out before the growth would show the wrong
// part of it.
TEST_F(CanvasUpdate, TextsLaidOutBeforeTheirGlyphAtlasGrewAreLaidOutAgainInTheSameFrame) {
  Build([&](engine::Scene& scene, Transform& canvas) {
    auto& first = Node(scene, "First", &canvas, {540, 1500}, {600, 100}).GetGameObject().AddComponent<Text>();
    first.SetText("0123");
    first.SetFontSize(40);
    Node(scene, "Second", &canvas, {540, 1000}, {1000, 800}).GetGameObject().AddComponent<Text>().SetFontSize(40);
  });
  app.Step();
  Text& first = Get<Text>("First");
  const Texture* atlas = first.MainTexture();
  ASSERT_NE(atlas, nullptr);
  // The height is copied because the same texture object grows later. Reading it through the
  // pointer afterwards would give just the new value.
  const int atlasHeight = atlas->Height();
  // Enough new glyphs of the same face to outgrow the atlas, drawn after the first text.
  std::string many;
  // Adding 32 turns an ASCII capital into its small letter, so this appends "Aa Bb " and so on: 52
  // different letters, with spaces where lines can break.
  for (char c = 'A'; c <= 'Z'; ++c) many += std::string(1, c) + static_cast<char>(c + 32) + " ";
  many += "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00ea\u00e0\u00e7\u00f1\u03b1\u03b2\u03b3";
  Get<Text>("Second").SetText(many);
  // A single step has to do both: lay out the second text, which grows the atlas, and correct the
  // first text, whose own content did not change.
  app.Step();
  // These two checks guard the setup. If the atlas were replaced, or had not grown, the comparison
  // below would pass or fail for the wrong reason.
  ASSERT_EQ(Get<Text>("Second").MainTexture(), atlas);
  ASSERT_GT(atlas->Height(), atlasHeight);
  // The first text's quads point at its glyphs in the grown atlas, as a fresh layout would.
  GlyphRun fresh;
  // The size and wrap width are those of the first text, font size 40 in a rectangle 600 wide, so
  // the fresh run can be compared with it glyph by glyph.
  Font::Default()->LayOut("0123", {.pixelSize = 40, .wrapWidth = 600}, fresh);
  auto v = first.GetCanvasRenderer().GetMesh().DrawVertices();
  ASSERT_EQ(v.size(), 4 * fresh.glyphs.size());
  for (std::size_t i = 0; i < fresh.glyphs.size(); ++i) {
    // Each glyph has four vertices, with the minimum corner at 0 and the opposite one at 2. The
    // vertical coordinates are checked at both corners, since the height is what changed.
    EXPECT_NEAR(v[4 * i].uv.x, fresh.glyphs[i].uvMin.x, 1e-6f);
    EXPECT_NEAR(v[4 * i].uv.y, fresh.glyphs[i].uvMin.y, 1e-6f);
    EXPECT_NEAR(v[4 * i + 2].uv.y, fresh.glyphs[i].uvMax.y, 1e-6f);
  }
}

}  // namespace
}  // namespace ui_test
