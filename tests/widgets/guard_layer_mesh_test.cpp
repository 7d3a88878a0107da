// The guard layer's meshes: the frame around the hole, and the fill inside
// it laid out as the target image lays out its sprite (simple, nine-slice,
// tiled), each checked vertex by vertex against tables.
//
// Sections (each opens with a "// ---- name ----" marker):
//   (no marker)  the frame around the hole, the simple and nine-slice fills
//   tiled fills  the tiled fill and its tile cap
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/widgets/widget_fixture.h"

namespace widget_test {
namespace {

using engine::ImageType;
using engine::SpritePackingMode;
using PellowUtil::GuardLayerImage;

// 100 x 100 pixels, border (10, 20, 30, 40): inner UVs (0.1, 0.2, 0.7, 0.6).
std::shared_ptr<engine::Sprite> BorderedSprite() {
  engine::SpriteSettings s;
  s.rect = {0, 0, 100, 100};
  s.border = {10, 20, 30, 40};
  return MakeSprite(100, 100, s);
}

class GuardLayerMesh : public WidgetFixture {
 protected:
  // A layer over a 1000 x 600 screen aimed at `target`, after the frames that stretch and build it.
  void Aim(const std::string& target) {
    Layer().SetTargetObject(&Get(target));
    app.Step(2);
  }
  int Quads() { return LayerMesh().VertexCount() / 4; }
  void ExpectFrame(float l, float r, float b, float t, float W = 1000, float H = 600) {
    const Quad frame[] = {{0, l, 0, H}, {r, W, 0, H}, {l, r, t, H}, {l, r, 0, b}};
    for (int q = 0; q < 4; ++q) ExpectQuad(q, frame[q]);
  }
  // Hole (100, 400, 50, 250): a 300 x 200 target centred on (250, 150).
  void BuildTarget(std::shared_ptr<engine::Sprite> sprite, ImageType type, Vector2 size = {300, 200},
                   Vector3 scale = {1, 1, 1}) {
    Build([&](engine::Scene& scene, engine::Transform& canvas) {
      AddLayer(scene, canvas);
      auto& image = AddImage(scene, canvas, "Target", {250, 150}, size, sprite, type);
      image.GetTransform().SetLocalScale(scale);
    });
    Aim("Target");
  }
};

TEST_F(GuardLayerMesh, ATargetWithoutAnImageGetsTheFrameAloneInWhiteWithAlphaZero) {
  Build([](engine::Scene& scene, engine::Transform& canvas) {
    AddLayer(scene, canvas);
    Node(scene, "Area", &canvas, {200, 230}, {200, 60});
  });
  Aim("Area");
  ExpectHole(100, 300, 200, 260);
  ASSERT_EQ(LayerMesh().VertexCount(), 16);
  ASSERT_EQ(LayerMesh().TriangleIndexCount(), 24);
  ExpectFrame(100, 300, 200, 260);
  for (const engine::Vertex& v : LayerMesh().DrawVertices()) {
    EXPECT_EQ(v.color, (engine::Color32{255, 255, 255, 0}));
    EXPECT_EQ(v.uv, (Vector2{0, 0}));
  }
  const std::vector<std::uint32_t> triangles(LayerMesh().DrawIndices().begin(), LayerMesh().DrawIndices().end());
  EXPECT_EQ(triangles, (std::vector<std::uint32_t>{0, 1, 2,  2,  3,  0, 4,  5,  6,  6,  7,  4,
                                                   8, 9, 10, 10, 11, 8, 12, 13, 14, 14, 15, 12}));
}

TEST_F(GuardLayerMesh, ASimpleTargetIsFilledWithItsWholeSpriteRectangle) {
  engine::SpriteSettings s;
  s.rect = {64, 0, 64, 64};
  BuildTarget(MakeSprite(256, 128, s), ImageType::Simple);
  ASSERT_EQ(Quads(), 5);
  ExpectFrame(100, 400, 50, 250);
  ExpectQuad(4, {100, 400, 50, 250, 0.25f, 0.5f, 0, 0.5f});
  for (int i = 16; i < 20; ++i) EXPECT_EQ(LayerMesh().DrawVertices()[i].color, engine::Color32::White());
  const auto indices = LayerMesh().DrawIndices();
  EXPECT_EQ(std::vector<std::uint32_t>(indices.begin() + 24, indices.end()),
            (std::vector<std::uint32_t>{16, 17, 18, 18, 19, 16}));
}

TEST_F(GuardLayerMesh, ANineSliceTargetKeepsItsCornersAtTheirSizeColumnByColumn) {
  struct Case {
    const char* name;
    Vector2 size;
    Vector3 scale;
    float columns[4];
  } cases[] = {
      {"relative scale 1", {300, 200}, {1, 1, 1}, {100, 110, 370, 400}},
      {"relative scale 2 across", {150, 200}, {2, 1, 1}, {100, 120, 340, 400}},
  };
  const float rows[4] = {50, 70, 210, 250};
  const float U[4] = {0, 0.1f, 0.7f, 1}, V[4] = {0, 0.2f, 0.6f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildTarget(BorderedSprite(), ImageType::Sliced, c.size, c.scale);
    ExpectHole(100, 400, 50, 250);
    ASSERT_EQ(Quads(), 4 + 9);
    ExpectFrame(100, 400, 50, 250);
    int q = 4;
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row)
        ExpectQuad(q++, {c.columns[col], c.columns[col + 1], rows[row], rows[row + 1], U[col], U[col + 1], V[row],
                         V[row + 1]});
  }
}

TEST_F(GuardLayerMesh, BordersWiderThanTheTargetShrinkTheBordersOfTightSpritesAndThePaddingsOfRectangleOnes) {
  // A 30-unit target under borders of 20 and 20, paddings 4 and 8: k = 0.75.
  struct Case {
    SpritePackingMode packing;
    float x[4];
  } cases[] = {
      {SpritePackingMode::Tight, {100 + 4, 100 + 15, 130 - 15, 130 - 8}},
      {SpritePackingMode::Rectangle, {100 + 3, 100 + 20, 130 - 20, 130 - 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packing == SpritePackingMode::Tight ? "tight" : "rectangle");
    engine::SpriteSettings s;
    s.rect = {0, 0, 64, 64};
    s.border = {20, 0, 20, 0};
    s.padding = {4, 0, 8, 0};
    s.packingMode = c.packing;
    Build([&](engine::Scene& scene, engine::Transform& canvas) {
      AddLayer(scene, canvas);
      AddImage(scene, canvas, "Target", {115, 150}, {30, 200}, MakeSprite(64, 64, s), ImageType::Sliced);
    });
    Aim("Target");
    ExpectHole(100, 130, 50, 250);
    // The frame's inner edges are the fill's outer ones.
    ExpectFrame(c.x[0], c.x[3], 50, 250);
    for (int col = 0; col < 3; ++col) ExpectQuad(4 + col * 3, {c.x[col], c.x[col + 1], 50, 50}, false);
  }
}

TEST_F(GuardLayerMesh, TheFillFallsBackToSimpleWithoutABorderAndFillsAFilledTargetWhole) {
  engine::SpriteSettings plain;
  plain.rect = {0, 0, 100, 100};
  for (ImageType type : {ImageType::Sliced, ImageType::Filled}) {
    SCOPED_TRACE(static_cast<int>(type));
    BuildTarget(MakeSprite(100, 100, plain), type);
    Get<engine::UIImage>("Target").SetFillAmount(0.3f);
    Layer().SetAllDirty();
    app.Step();
    ASSERT_EQ(Quads(), 5);
    ExpectQuad(4, {100, 400, 50, 250, 0, 1, 0, 1});
  }
}

TEST_F(GuardLayerMesh, ATargetShowingNoSpriteGivesAnEmptyMeshAndKeepsTheLastHole) {
  BuildTarget(BorderedSprite(), ImageType::Sliced);
  Get<engine::UIImage>("Target").SetSprite(nullptr);
  Get("Target").GetTransform().SetLocalPosition({700, 400, 0});
  Layer().SetAllDirty();
  app.Step();
  EXPECT_EQ(LayerMesh().VertexCount(), 0);
  ExpectHole(100, 400, 50, 250);
}

TEST_F(GuardLayerMesh, AHolePastTheLayersEdgeLeavesAStripOfNegativeWidth) {
  Build([](engine::Scene& scene, engine::Transform& canvas) {
    AddLayer(scene, canvas);
    Node(scene, "Area", &canvas, {50, 300}, {200, 100});
  });
  Aim("Area");
  ExpectHole(-50, 150, 250, 350);
  ExpectFrame(-50, 150, 250, 350);
}

// ---- tiled fills ----

TEST_F(GuardLayerMesh, ATiledTargetLaysOutCornersEdgesAndCentreTileByTile) {
  BuildTarget(BorderedSprite(), ImageType::Tiled);
  ASSERT_EQ(Quads(), 4 + 42);
  EXPECT_EQ(LayerMesh().VertexCount(), 184);
  ExpectFrame(100, 400, 50, 250);
  const Quad corners[] = {{100, 110, 50, 70, 0, 0.1f, 0, 0.2f},
                          {100, 110, 210, 250, 0, 0.1f, 0.6f, 1},
                          {370, 400, 50, 70, 0.7f, 1, 0, 0.2f},
                          {370, 400, 210, 250, 0.7f, 1, 0.6f, 1}};
  struct Span {
    float a, b, t0, t1;
  };
  const Span columns[] = {{110, 170, 0.1f, 0.7f},
                          {170, 230, 0.1f, 0.7f},
                          {230, 290, 0.1f, 0.7f},
                          {290, 350, 0.1f, 0.7f},
                          {350, 370, 0.1f, 0.3f}};
  const Span rows[] = {{70, 110, 0.2f, 0.6f}, {110, 150, 0.2f, 0.6f}, {150, 190, 0.2f, 0.6f}, {190, 210, 0.2f, 0.4f}};
  int q = 4;
  for (const Quad& c : corners) ExpectQuad(q++, c);
  for (const Span& c : columns) {
    ExpectQuad(q++, {c.a, c.b, 50, 70, c.t0, c.t1, 0, 0.2f});
    ExpectQuad(q++, {c.a, c.b, 210, 250, c.t0, c.t1, 0.6f, 1});
  }
  for (const Span& r : rows) {
    ExpectQuad(q++, {100, 110, r.a, r.b, 0, 0.1f, r.t0, r.t1});
    ExpectQuad(q++, {370, 400, r.a, r.b, 0.7f, 1, r.t0, r.t1});
  }
  for (const Span& r : rows)
    for (const Span& c : columns) ExpectQuad(q++, {c.a, c.b, r.a, r.b, c.t0, c.t1, r.t0, r.t1});
  const auto indices = LayerMesh().DrawIndices();
  ASSERT_EQ(indices.size(), 46u * 6);
  EXPECT_EQ(std::vector<std::uint32_t>(indices.end() - 6, indices.end()),
            (std::vector<std::uint32_t>{180, 181, 182, 182, 183, 180}));
}

TEST_F(GuardLayerMesh, AMarginWidensTheTiledSpanAndEachTile) {
  BuildTarget(BorderedSprite(), ImageType::Tiled);
  Layer().margin({10, 10});
  app.Step();
  ExpectHole(90, 410, 40, 260);
  ASSERT_EQ(Quads(), 4 + 4 + 2 * 4 + 2 * 3 + 12);
  const float uCut = 0.1f + 0.6f * 40 / 80, vCut = 0.2f + 0.4f * 40 / 60;
  // The bottom edge, column by column, and the left edge, row by row.
  const Quad bottom[] = {{100, 180, 40, 60, 0.1f, 0.7f, 0, 0.2f},
                         {180, 260, 40, 60, 0.1f, 0.7f, 0, 0.2f},
                         {260, 340, 40, 60, 0.1f, 0.7f, 0, 0.2f},
                         {340, 380, 40, 60, 0.1f, uCut, 0, 0.2f}};
  for (int i = 0; i < 4; ++i) ExpectQuad(8 + 2 * i, bottom[i]);
  const Quad left[] = {{90, 100, 60, 120, 0, 0.1f, 0.2f, 0.6f},
                       {90, 100, 120, 180, 0, 0.1f, 0.2f, 0.6f},
                       {90, 100, 180, 220, 0, 0.1f, 0.2f, vCut}};
  for (int j = 0; j < 3; ++j) ExpectQuad(16 + 2 * j, left[j]);
  ExpectQuad(17, {380, 410, 60, 120, 0.7f, 1, 0.2f, 0.6f});
  ExpectQuad(Quads() - 1, {340, 380, 180, 220, 0.1f, uCut, 0.2f, vCut});
}

TEST_F(GuardLayerMesh, NarrowTargetsAndOddSpritesGetTheTileCountsTheirMeasuresGive) {
  engine::SpriteSettings full;  // borders fill the width: no tile width of its own
  full.rect = {0, 0, 40, 100};
  full.border = {10, 20, 30, 40};
  engine::SpriteSettings plain;
  plain.rect = {0, 0, 100, 100};
  struct Case {
    const char* name;
    std::shared_ptr<engine::Sprite> sprite;
    Vector2 size;
    int columns, rows;
    Quad firstCentre;
  } cases[] = {
      {"narrower than its side borders", BorderedSprite(), {30, 200}, 0, 4, {}},
      {"borders filling the sprite",
       MakeSprite(40, 100, full),
       {300, 200},
       1,
       4,
       {110, 370, 70, 110, 0.25f, 0.25f, 0.2f, 0.6f}},
      {"no border", MakeSprite(100, 100, plain), {300, 200}, 3, 2, {100, 200, 50, 150, 0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildTarget(c.sprite, ImageType::Tiled, c.size);
    ASSERT_EQ(Quads(), 4 + 4 + 2 * c.columns + 2 * c.rows + c.columns * c.rows);
    if (c.columns * c.rows > 0) ExpectQuad(4 + 4 + 2 * c.columns + 2 * c.rows, c.firstCentre);
  }
}

TEST_F(GuardLayerMesh, WithoutABorderTheCornersAndEdgesHaveNoSizeAndTheCentreCoversTheHole) {
  engine::SpriteSettings plain;
  plain.rect = {0, 0, 100, 100};
  BuildTarget(MakeSprite(100, 100, plain), ImageType::Tiled);
  for (int q = 4; q < 8; ++q) {
    const Corner ll = CornerOf(q, 0), ur = CornerOf(q, 2);
    EXPECT_EQ(ll.x, ur.x);
    EXPECT_EQ(ll.y, ur.y);
  }
  const float xs[] = {100, 200, 300, 400}, ys[] = {50, 150, 250};
  int q = 4 + 4 + 6 + 4;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) ExpectQuad(q++, {xs[i], xs[i + 1], ys[j], ys[j + 1], 0, 1, 0, 1});
}

TEST_F(GuardLayerMesh, AtOtherScalesAndWithPaddingTheTiledGridMeetsTheCorners) {
  engine::SpriteSettings s;
  s.rect = {0, 0, 100, 100};
  s.border = {10, 10, 30, 20};
  s.padding = {2, 4, 6, 8};
  // 150 x 100 at scale 2: the same 300 x 200 hole, borders and paddings twice their size.
  BuildTarget(MakeSprite(100, 100, s), ImageType::Tiled, {150, 100}, {2, 2, 1});
  ExpectHole(100, 400, 50, 250);
  // The frame follows the paddings too, so no band is left undrawn.
  ExpectFrame(104, 388, 58, 234);
  // Corners between x 104, 120 | 340, 388 and y 58, 70 | 210, 234; tiles of
  // 60 x 70 sprite pixels at scale 2 are 120 x 140: two columns (the last cut
  // at the corner), one row.
  ASSERT_EQ(Quads(), 4 + 4 + 2 * 2 + 2 * 1 + 2);
  const Quad expected[] = {
      {104, 120, 58, 70},  {104, 120, 210, 234}, {340, 388, 58, 70}, {340, 388, 210, 234},  // corners
      {120, 240, 58, 70},  {120, 240, 210, 234}, {240, 340, 58, 70}, {240, 340, 210, 234},  // bottom, top
      {104, 120, 70, 210}, {340, 388, 70, 210},                                             // left, right
      {120, 240, 70, 210}, {240, 340, 70, 210},                                             // centre
  };
  for (int i = 0; i < 12; ++i) ExpectQuad(4 + i, expected[i], false);
  EXPECT_NEAR(CornerOf(15, 2).u, 0.1f + 0.6f * 100 / 120, 1e-4f);
}

TEST_F(GuardLayerMesh, AboveTheTileCapTheFillIsSlicedAndTheTargetIsNamedOnce) {
  engine::SpriteSettings tiny;
  tiny.rect = {0, 0, 4, 4};
  struct Case {
    Vector2 size;
    int quads;
    int warnings;
  } cases[] = {
      {{128, 128}, 4 + 4 + 64 + 64 + 1024, 0},  // 32 x 32 tiles: at the cap
      {{132, 128}, 4 + 9, 1},                   // 33 x 32
      {{300, 200}, 4 + 9, 1},                   // 75 x 50
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.x);
    const int before = app.Log().WarningCount();
    BuildTarget(MakeSprite(4, 4, tiny), ImageType::Tiled, c.size);
    EXPECT_EQ(Quads(), c.quads);
    Layer().SetAllDirty();
    app.Step();
    EXPECT_EQ(app.Log().WarningCount() - before, c.warnings);
  }
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "'Target'"));
}

TEST_F(GuardLayerMesh, TheTileCountFollowsTheTargetsMeasuresWhereverItStands) {
  // 220 x 180 under border (10, 20, 30, 40) holds exactly 3 x 3 tiles of 60 x 40;
  // 128 x 128 of 4-unit tiles holds exactly 32 x 32, the cap itself.
  engine::SpriteSettings tiny;
  tiny.rect = {0, 0, 4, 4};
  struct Case {
    const char* name;
    std::shared_ptr<engine::Sprite> sprite;
    Vector2 size;
    int quads;
  } cases[] = {
      {"3 x 3 bordered tiles", BorderedSprite(), {220, 180}, 4 + 4 + 6 + 6 + 9},
      {"1024 tiles at the cap", MakeSprite(4, 4, tiny), {128, 128}, 4 + 4 + 64 + 64 + 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build([&](engine::Scene& scene, engine::Transform& canvas) {
      AddLayer(scene, canvas);
      // Under a node standing on the screen's origin a position reaches the
      // target unrounded, whatever its last bits (under the canvas's centre
      // every position would fall on a coarser grid).
      auto& origin = Node(scene, "Origin", &canvas, {0, 0}, {0, 0});
      AddImage(scene, origin, "Target", {300, 200}, c.size, c.sprite, ImageType::Tiled);
    });
    Aim("Target");
    const int warnings = app.Log().WarningCount();
    for (int step = 0; step < 60; ++step) {
      // Positions as a maker types them (202.96, 203.33, ...), rounded to floats once.
      const Vector2 at{static_cast<float>(300 + 0.37 * step), static_cast<float>(200 + 0.37 * step)};
      Get("Target").GetTransform().SetPosition({at.x, at.y, 0});
      Layer().SetVerticesDirty();
      app.Step();
      ASSERT_EQ(Quads(), c.quads) << "target centred on " << at.x << ", " << at.y;
      // The last column and row end on the far corners' inner edges, however the edges round.
      const Corner lastCentre = CornerOf(Quads() - 1, 2), upperRight = CornerOf(7, 0);
      EXPECT_EQ(lastCentre.x, upperRight.x);
      EXPECT_EQ(lastCentre.y, upperRight.y);
    }
    EXPECT_EQ(app.Log().WarningCount(), warnings);
  }
}

TEST_F(GuardLayerMesh, TheTileCapIsReportedOncePerTargetWhateverTheOrderOfVisits) {
  engine::SpriteSettings tiny;
  tiny.rect = {0, 0, 4, 4};
  Build([&](engine::Scene& scene, engine::Transform& canvas) {
    AddLayer(scene, canvas);
    AddImage(scene, canvas, "A", {250, 150}, {300, 200}, MakeSprite(4, 4, tiny), ImageType::Tiled);
    AddImage(scene, canvas, "B", {650, 350}, {200, 200}, MakeSprite(4, 4, tiny), ImageType::Tiled);
  });
  const int before = app.Log().WarningCount();
  for (const char* target : {"A", "A", "B", "A", "B", "A"}) Aim(target);
  EXPECT_EQ(app.Log().WarningCount() - before, 2);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "'A'"));
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "'B'"));
}

TEST_F(GuardLayerMesh, ATightTargetNarrowerThanItsBordersKeepsItsEdgesInsideTheShrunkCorners) {
  // 30 wide under side borders of 10 and 30: the tight fit shrinks them to 7.5
  // and 22.5, so the corners meet at x 242.5 of the hole 235..265, no column
  // fits, and the left and right edges stand under the corners they join.
  engine::SpriteSettings tight;
  tight.rect = {0, 0, 100, 100};
  tight.border = {10, 20, 30, 40};
  tight.packingMode = SpritePackingMode::Tight;
  BuildTarget(MakeSprite(100, 100, tight), ImageType::Tiled, {30, 200});
  ASSERT_EQ(Quads(), 4 + 4 + 2 * 4);
  ExpectQuad(4, {235, 242.5f, 50, 70}, false);
  ExpectQuad(6, {242.5f, 265, 50, 70}, false);
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(CornerOf(8 + 2 * j, 0).x, 235, 1e-3f);
    EXPECT_NEAR(CornerOf(8 + 2 * j, 2).x, 242.5f, 1e-3f);
    EXPECT_NEAR(CornerOf(9 + 2 * j, 0).x, 242.5f, 1e-3f);
    EXPECT_NEAR(CornerOf(9 + 2 * j, 2).x, 265, 1e-3f);
  }
}

}  // namespace
}  // namespace widget_test
