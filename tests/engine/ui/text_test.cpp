// Texts: rasterised only when their shape changes, placed in their
// rectangle by alignment, wrapped at its width (or overflowing it),
// rasterised at the canvas's scale; and fonts that report what is missing.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/render_test_support.h"

namespace ui_test {
namespace {

using namespace engine;

class TextTest : public UiFixture {
 protected:
  Text& MakeText(const std::string& content, Vector2 size, TextAnchor alignment = TextAnchor::UpperLeft) {
    Build([&](engine::Scene& scene, Transform& canvas) {
      auto& text = Node(scene, "Label", &canvas, {540, 960}, size).GetGameObject().AddComponent<Text>();
      text.SetText(content);
      text.SetFontSize(32);
      text.SetAlignment(alignment);
    });
    app.Step();
    return Get<Text>("Label");
  }
  // The drawn quad's lower-left and upper-right corners, in the text's own space.
  std::pair<Vector2, Vector2> Quad() {
    auto v = Get<Text>("Label").GetCanvasRenderer().GetMesh().DrawVertices();
    EXPECT_EQ(v.size(), 4u);
    return {v[0].position.XY(), v[2].position.XY()};
  }
};

TEST_F(TextTest, ATextIsRasterisedOnceAndAgainOnlyWhenItsShapeChanges) {
  Text& text = MakeText("Score: 100", {400, 100});
  EXPECT_EQ(text.RasterCount(), 1);
  const Texture* texture = text.MainTexture();
  ASSERT_NE(texture, nullptr);
  app.Step(5);
  text.SetColor({1, 0, 0, 1});  // a tint, not a new shape
  app.Step();
  EXPECT_EQ(text.RasterCount(), 1);
  text.SetText("Score: 200");
  app.Step();
  EXPECT_EQ(text.RasterCount(), 2);
  EXPECT_EQ(text.MainTexture(), texture);  // the same texture, new pixels
  RectOf("Label").SetSizeDelta({500, 100});  // wider: wrapped again
  app.Step();
  EXPECT_EQ(text.RasterCount(), 3);
}

struct AlignCase {
  TextAnchor alignment;
  bool left, right, top, bottom;  // which edges of the rectangle the quad touches
};

TEST_F(TextTest, AlignmentPlacesTheTextAgainstTheRightEdgesOfItsRectangle) {
  const AlignCase cases[] = {{TextAnchor::UpperLeft, true, false, true, false},
                             {TextAnchor::MiddleCenter, false, false, false, false},
                             {TextAnchor::LowerRight, false, true, false, true},
                             {TextAnchor::UpperRight, false, true, true, false}};
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    MakeText("Hello", {400, 200}, c.alignment);
    auto [lo, hi] = Quad();
    EXPECT_EQ(std::fabs(lo.x - -200) < 0.01f, c.left);
    EXPECT_EQ(std::fabs(hi.x - 200) < 0.01f, c.right);
    EXPECT_EQ(std::fabs(hi.y - 100) < 0.01f, c.top);
    EXPECT_EQ(std::fabs(lo.y - -100) < 0.01f, c.bottom);
    if (c.alignment == TextAnchor::MiddleCenter) {
      EXPECT_NEAR(lo.x + hi.x, 0, 1);
      EXPECT_NEAR(lo.y + hi.y, 0, 1);
    }
  }
}

TEST_F(TextTest, LongTextsWrapAtTheRectangleWidthUnlessTheyOverflow) {
  Text& text = MakeText("one two three four five six seven", {200, 300});
  const Vector2 wrapped = text.RenderedSize();
  EXPECT_LE(wrapped.x, 200);
  text.SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
  app.Step();
  const Vector2 line = text.RenderedSize();
  EXPECT_GT(line.x, 200);
  EXPECT_GT(wrapped.y, 3 * line.y);  // at least four lines
  text.SetText("one\ntwo");
  app.Step();
  EXPECT_GT(text.RenderedSize().y, 1.8f * line.y);
}

TEST_F(TextTest, TextsAreRasterisedAtTheCanvasScaleAndKeepTheirSizeInCanvasUnits) {
  Text& text = MakeText("Crisp", {400, 100});
  const Vector2 atOne = text.RenderedSize();
  const int pixelsAtOne = text.MainTexture()->Height();
  Get("Canvas").AddComponent<CanvasScaler>();
  SetScreen({2160, 3840});  // scale 2
  app.Step();
  EXPECT_NEAR(text.RenderedSize().y, atOne.y, atOne.y * 0.1f);
  EXPECT_NEAR(text.MainTexture()->Height(), 2 * pixelsAtOne, pixelsAtOne * 0.2f);
}

TEST(Font, AMissingFaceFileIsAnErrorNamingIt) {
  render_test::TempFolder folder;
  auto descriptor = folder.Write("Broken.font.json", R"({"type": "Font", "file": "NoSuchFace.ttf"})");
  try {
    Font::Load(descriptor);
    FAIL() << "loaded a font without a face";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchFace.ttf"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Broken.font.json"), std::string::npos) << e.what();
  }
  auto notAFont = folder.Write("Other.font.json", R"({"type": "Sprite"})");
  EXPECT_THROW(Font::Load(notAFont), std::runtime_error);
}

TEST(Font, TheDefaultFontRasterisesWhiteGlyphsWithCoverageInAlpha) {
  test_support::TestApp app;
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);
  Image picture = font->Rasterize("Ag", {.pixelSize = 40});
  ASSERT_FALSE(picture.Empty());
  int covered = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      Color32 c = picture.Pixel(x, y);
      EXPECT_EQ(c.r, 255);
      covered += c.a > 128 ? 1 : 0;
    }
  EXPECT_GT(covered, 100);
  EXPECT_TRUE(font->Rasterize("", {}).Empty());
}

}  // namespace
}  // namespace ui_test
