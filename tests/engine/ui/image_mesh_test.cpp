// The meshes UI images build, read back from their canvas renderers after a
// canvas update: sliced corners at border size (shrunk when they do not
// fit), tiled grids with the last tiles and their UVs cut, filled strips and
// wedges covering the right part, simple sprites keeping their aspect and
// their packing padding.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/ui_image.h"
#include "tests/support/ui_fixture.h"

namespace ui_test {
namespace {

using engine::UIImage;
using engine::Vertex;

std::shared_ptr<engine::Sprite> MakeSprite(int w, int h, engine::SpriteSettings s) {
  auto texture = std::make_shared<engine::Texture>(engine::Image(w, h, engine::Color32::White()));
  return std::make_shared<engine::Sprite>(texture, s);
}

// A 100x100 sprite with border (10, 20, 30, 40), pixels per unit 100.
std::shared_ptr<engine::Sprite> BorderedSprite(float ppu = 100) {
  engine::SpriteSettings s;
  s.rect = {0, 0, 100, 100};
  s.border = {10, 20, 30, 40};
  s.pixelsPerUnit = ppu;
  return MakeSprite(100, 100, s);
}

class ImageMesh : public UiFixture {
 protected:
  // An image of `size` with its pivot at the lower-left, so its mesh runs from (0, 0) to `size`.
  UIImage& MakeImage(Vector2 size, std::shared_ptr<engine::Sprite> sprite, UIImage::Type type) {
    Build([&](engine::Scene& scene, engine::Transform& canvas) {
      auto& rect = Node(scene, "Image", &canvas, {500, 500}, size);
      rect.SetPivot({0, 0});
      auto& image = rect.GetGameObject().AddComponent<UIImage>();
      image.SetSprite(std::move(sprite));
      image.SetType(type);
    });
    return Get<UIImage>("Image");
  }
  std::vector<Vertex> Vertices() {
    app.Step();
    auto span = Get<UIImage>("Image").GetCanvasRenderer().GetMesh().DrawVertices();
    return {span.begin(), span.end()};
  }
  std::vector<std::uint32_t> Indices() {
    auto span = Get<UIImage>("Image").GetCanvasRenderer().GetMesh().DrawIndices();
    return {span.begin(), span.end()};
  }
};

void ExpectQuad(const std::vector<Vertex>& v, std::size_t quad, Vector2 min, Vector2 max, Vector2 uvMin,
                Vector2 uvMax) {
  SCOPED_TRACE("quad " + std::to_string(quad));
  ASSERT_GE(v.size(), quad * 4 + 4);
  const Vertex* q = &v[quad * 4];
  ExpectNear(q[0].position.XY(), min);
  ExpectNear(q[1].position.XY(), {min.x, max.y});
  ExpectNear(q[2].position.XY(), max);
  ExpectNear(q[3].position.XY(), {max.x, min.y});
  ExpectNear(q[0].uv, uvMin, 1e-5f);
  ExpectNear(q[2].uv, uvMax, 1e-5f);
}

TEST_F(ImageMesh, SlicedKeepsCornersAtBorderSizeAndStretchesTheRest) {
  MakeImage({300, 200}, BorderedSprite(), UIImage::Type::Sliced);
  auto v = Vertices();
  ASSERT_EQ(v.size(), 36u);
  EXPECT_EQ(Indices().size(), 54u);
  // Column by column, bottom row first.
  ExpectQuad(v, 0, {0, 0}, {10, 20}, {0, 0}, {0.1f, 0.2f});            // lower-left corner
  ExpectQuad(v, 1, {0, 20}, {10, 160}, {0, 0.2f}, {0.1f, 0.6f});       // left edge
  ExpectQuad(v, 4, {10, 20}, {270, 160}, {0.1f, 0.2f}, {0.7f, 0.6f});  // centre
  ExpectQuad(v, 8, {270, 160}, {300, 200}, {0.7f, 0.6f}, {1, 1});      // upper-right corner
}

TEST_F(ImageMesh, SlicedCornersShrinkTogetherWhenTheyDoNotFitAndTheCentreCanBeLeftOut) {
  UIImage& image = MakeImage({20, 200}, BorderedSprite(), UIImage::Type::Sliced);
  image.SetFillCenter(false);
  auto v = Vertices();
  ASSERT_EQ(v.size(), 32u);
  // Left and right borders (10 and 30) squeezed into 20: 5 and 15.
  ExpectQuad(v, 0, {0, 0}, {5, 20}, {0, 0}, {0.1f, 0.2f});
  ExpectQuad(v, 7, {5, 160}, {20, 200}, {0.7f, 0.6f}, {1, 1});
}

TEST_F(ImageMesh, SlicedBordersFollowPixelsPerUnitAndItsMultiplier) {
  UIImage& image = MakeImage({300, 200}, BorderedSprite(200), UIImage::Type::Sliced);
  image.SetPixelsPerUnitMultiplier(0.5f);  // 200 / 100 * 0.5: one sprite pixel per unit again
  EXPECT_FLOAT_EQ(image.MultipliedPixelsPerUnit(), 1);
  auto v = Vertices();
  ExpectQuad(v, 0, {0, 0}, {10, 20}, {0, 0}, {0.1f, 0.2f});
  image.SetPixelsPerUnitMultiplier(1);  // two sprite pixels per unit: borders halved
  v = Vertices();
  ExpectQuad(v, 0, {0, 0}, {5, 10}, {0, 0}, {0.1f, 0.2f});
}

TEST_F(ImageMesh, TiledRepeatsTheCentreAndCutsTheLastColumnAndRow) {
  MakeImage({300, 200}, BorderedSprite(), UIImage::Type::Tiled);
  auto v = Vertices();
  // Inside 10..270 by 20..160 with 60x40 tiles: 5 columns, 4 rows.
  const std::size_t centre = 20, edges = 2 * 5 + 2 * 4, corners = 4;
  ASSERT_EQ(v.size(), (centre + edges + corners) * 4);
  EXPECT_EQ(Indices().size(), (centre + edges + corners) * 6);
  ExpectQuad(v, 0, {10, 20}, {70, 60}, {0.1f, 0.2f}, {0.7f, 0.6f});       // a whole tile
  ExpectQuad(v, 4, {250, 20}, {270, 60}, {0.1f, 0.2f}, {0.3f, 0.6f});     // last column, cut to a third
  ExpectQuad(v, 15, {10, 140}, {70, 160}, {0.1f, 0.2f}, {0.7f, 0.4f});    // last row, cut in half
  ExpectQuad(v, 19, {250, 140}, {270, 160}, {0.1f, 0.2f}, {0.3f, 0.4f});  // both
  ExpectQuad(v, 20, {0, 20}, {10, 60}, {0, 0.2f}, {0.1f, 0.6f});          // left edge, first row
  ExpectQuad(v, 41, {270, 160}, {300, 200}, {0.7f, 0.6f}, {1, 1});        // upper-right corner
}

TEST_F(ImageMesh, TiledWithoutBorderTilesTheWholeRectangleAtTheSpriteSize) {
  engine::SpriteSettings s;
  s.rect = {0, 0, 64, 32};
  MakeImage({100, 50}, MakeSprite(64, 32, s), UIImage::Type::Tiled);
  auto v = Vertices();
  ASSERT_EQ(v.size(), 4u * 4u);  // 2 columns, 2 rows
  ExpectQuad(v, 3, {64, 32}, {100, 50}, {0, 0}, {36.0f / 64, 18.0f / 32});
}

// The area of the triangles, and whether a point (in the image's space) lies in one of them.
double Area(const std::vector<Vertex>& v, const std::vector<std::uint32_t>& idx) {
  double area = 0;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vector2 a = v[idx[i]].position.XY(), b = v[idx[i + 1]].position.XY(), c = v[idx[i + 2]].position.XY();
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

bool Covers(const std::vector<Vertex>& v, const std::vector<std::uint32_t>& idx, Vector2 p) {
  auto side = [](Vector2 a, Vector2 b, Vector2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vector2 a = v[idx[i]].position.XY(), b = v[idx[i + 1]].position.XY(), c = v[idx[i + 2]].position.XY();
    float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
  }
  return false;
}

struct FillCase {
  const char* name;
  engine::FillMethod method;
  int origin;
  float amount;
  bool clockwise;
  Vector2 inside, outside;  // as fractions of the rectangle
};

class FilledImage : public ImageMesh, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImage, CoversTheFillAmountFromItsOrigin) {
  const FillCase& c = GetParam();
  UIImage& image = MakeImage({200, 100}, nullptr, UIImage::Type::Filled);
  image.SetFillMethod(c.method);
  image.SetFillOrigin(c.origin);
  image.SetFillAmount(c.amount);
  image.SetFillClockwise(c.clockwise);
  auto v = Vertices();
  auto idx = Indices();
  EXPECT_NEAR(Area(v, idx), 200.0 * 100.0 * c.amount, 1.0);
  EXPECT_TRUE(Covers(v, idx, {c.inside.x * 200, c.inside.y * 100}));
  EXPECT_FALSE(Covers(v, idx, {c.outside.x * 200, c.outside.y * 100}));
}

using engine::FillMethod;
INSTANTIATE_TEST_SUITE_P(
    Cases, FilledImage,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, 0.25f, true, {0.1f, 0.5f}, {0.3f, 0.5f}},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, 0.25f, true, {0.9f, 0.5f}, {0.7f, 0.5f}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, 0.4f, true, {0.5f, 0.9f}, {0.5f, 0.5f}},
        FillCase{
            "Radial90FromLowerLeftAnticlockwise", FillMethod::Radial90, 0, 0.5f, false, {0.9f, 0.1f}, {0.1f, 0.9f}},
        FillCase{"Radial180FromBottomClockwise", FillMethod::Radial180, 0, 0.5f, true, {0.2f, 0.5f}, {0.8f, 0.5f}},
        FillCase{"Radial360FromBottomClockwise", FillMethod::Radial360, 0, 0.25f, true, {0.25f, 0.25f}, {0.75f, 0.25f}},
        FillCase{"Radial360FromTopAnticlockwise", FillMethod::Radial360, 2, 0.125f, false, {0.4f, 0.9f}, {0.6f, 0.9f}},
        FillCase{"Radial360ThreeQuarters", FillMethod::Radial360, 1, 0.75f, false, {0.9f, 0.9f}, {0.9f, 0.1f}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ImageMesh, NothingIsFilledBelowATenthOfAPercent) {
  UIImage& image = MakeImage({200, 100}, nullptr, UIImage::Type::Filled);
  image.SetFillAmount(0.0005f);
  EXPECT_TRUE(Vertices().empty());
}

TEST_F(ImageMesh, SimpleKeepsTheSpriteAspectAndLeavesPackingPaddingEmpty) {
  engine::SpriteSettings wide;
  wide.rect = {0, 0, 200, 100};
  UIImage& image = MakeImage({100, 100}, MakeSprite(200, 100, wide), UIImage::Type::Simple);
  image.SetPreserveAspect(true);
  // Pivot at the lower-left: the shortened side keeps its lower edge.
  ExpectQuad(Vertices(), 0, {0, 0}, {100, 50}, {0, 0}, {1, 1});

  engine::SpriteSettings padded;
  padded.rect = {0, 0, 100, 100};
  padded.padding = {10, 0, 30, 0};
  image.SetPreserveAspect(false);
  image.SetSprite(MakeSprite(100, 100, padded));
  ExpectQuad(Vertices(), 0, {10, 0}, {70, 100}, {0.1f, 0}, {0.7f, 1});
}

}  // namespace
}  // namespace ui_test
