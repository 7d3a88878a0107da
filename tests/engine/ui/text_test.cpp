// Texts: laid out only when their shape changes, placed in their
// rectangle by alignment, wrapped at its width (or overflowing it), drawn
// from glyphs rasterised at the canvas's scale; and fonts that report what
// is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/context.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text.h"
#include "tests/support/render_test_support.h"
#include "tests/support/ui_fixture.h"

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
  // The laid-out block's lower-left and upper-right corners, in the text's own space.
  std::pair<Vector2, Vector2> Quad() {
    const Rect block = Get<Text>("Label").RenderedRect();
    return {block.Min(), block.Max()};
  }
};

TEST_F(TextTest, ATextIsLaidOutOnceAndAgainOnlyWhenItsShapeChanges) {
  Text& text = MakeText("Score: 100", {400, 100});
  EXPECT_EQ(text.LayoutCount(), 1);
  const Texture* texture = text.MainTexture();
  ASSERT_NE(texture, nullptr);
  app.Step(5);
  text.SetColor({1, 0, 0, 1});  // a tint, not a new shape
  app.Step();
  EXPECT_EQ(text.LayoutCount(), 1);
  text.SetText("Score: 200");
  app.Step();
  EXPECT_EQ(text.LayoutCount(), 2);
  EXPECT_EQ(text.MainTexture(), texture);    // the same atlas, new quads
  RectOf("Label").SetSizeDelta({500, 100});  // wider: wrapped again
  app.Step();
  EXPECT_EQ(text.LayoutCount(), 3);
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
  // The texels the first glyph's quad covers, from its texture coordinates.
  auto glyphTexels = [&] {
    auto v = text.GetCanvasRenderer().GetMesh().DrawVertices();
    EXPECT_GE(v.size(), 4u);
    return (v[2].uv.y - v[0].uv.y) * static_cast<float>(text.MainTexture()->Height());
  };
  const Vector2 atOne = text.RenderedSize();
  const float texelsAtOne = glyphTexels();
  const Texture* atlasAtOne = text.MainTexture();
  Get("Canvas").AddComponent<CanvasScaler>();
  SetScreen({2160, 3840});  // scale 2
  app.Step();
  EXPECT_NEAR(text.RenderedSize().y, atOne.y, atOne.y * 0.1f);
  EXPECT_NE(text.MainTexture(), atlasAtOne);  // the face at twice the size has an atlas of its own
  EXPECT_NEAR(glyphTexels(), 2 * texelsAtOne, texelsAtOne * 0.2f);
}

TEST_F(TextTest, AHiddenTextHasItsGlyphsRasterisedWhenTheSceneLoadsNotWhenItIsShown) {
  Text* message = nullptr;
  Build([&](engine::Scene& scene, Transform& canvas) {
    auto& node = Node(scene, "Message", &canvas, {540, 960}, {600, 100});
    message = &node.GetGameObject().AddComponent<Text>();
    message->SetText("Every strawberry eaten!");
    message->SetFontSize(47);  // a size of its own: its face is opened for this text alone
    node.GetGameObject().SetActive(false);
  });
  app.Step();
  const Texture* atlas = message->MainTexture();
  ASSERT_NE(atlas, nullptr) << "the face is opened and the glyphs put in at the scene's first frame";
  const std::uint64_t version = atlas->Version();
  const std::uint64_t growths = GlyphAtlas::Growths();
  EXPECT_EQ(message->LayoutCount(), 0);  // nothing was drawn yet
  message->GetGameObject().SetActive(true);
  app.Step();
  EXPECT_EQ(message->LayoutCount(), 1);
  EXPECT_EQ(message->MainTexture(), atlas);
  EXPECT_EQ(atlas->Version(), version);  // nothing rasterised on the frame that shows it
  EXPECT_EQ(GlyphAtlas::Growths(), growths);
  EXPECT_GT(message->RenderedSize().x, 0);
}

TEST_F(TextTest, ATextOutlivesTheFontItWasLaidOutWithAndDrawsNothingOnceEmpty) {
  Text& text = MakeText("Own font", {400, 100});
  auto own = Font::Load(engine::Context::Current().AssetsDir() / "fonts" / "DejaVuSans.font.json");
  const Texture* before = text.MainTexture();
  text.SetFont(own);
  app.Step();
  EXPECT_NE(text.MainTexture(), before);  // the other font's atlas
  // The text holds the only reference now; dropping the font from the text frees it.
  own.reset();
  text.SetFont(nullptr);
  app.Step();
  EXPECT_EQ(text.MainTexture(), before);
  text.SetText("");
  app.Step();
  EXPECT_EQ(text.MainTexture(), nullptr);
  EXPECT_EQ(text.GetCanvasRenderer().GetMesh().DrawVertices().size(), 0u);
  EXPECT_EQ(text.RenderedSize(), Vector2(0, 0));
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

// Texts drawn from the glyph atlas look as SDL2_ttf draws them whole: the
// laid-out glyphs, composited, against the picture of the same text
// rasterised line by line, for texts the app shows and a few kerned pairs.
TEST(Font, GlyphsFromTheAtlasMatchTheTextRasterisedWhole) {
  test_support::TestApp app;
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);
  struct Case {
    const char* text;
    TextLayout layout;
  };
  const Case cases[] = {
      {"HighScore:4500", {.pixelSize = 56}},
      {"00:59", {.pixelSize = 96}},
      {"CurrentScore:1500", {.pixelSize = 40, .style = FontStyle::Bold}},
      {"AVAWAY To Wa Ty", {.pixelSize = 64}},
      {"Press the pieces in order and lift", {.pixelSize = 42, .wrapWidth = 400, .horizontalPlace = 0.5f}},
  };
  GlyphRun run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Image whole = font->Rasterize(c.text, c.layout);
    font->LayOut(c.text, c.layout, run);
    ASSERT_EQ(run.width, whole.Width());
    ASSERT_EQ(run.height, whole.Height());
    // Composite the glyphs' coverage from the atlas, rows top down as laid out.
    const Image& atlas = run.atlas->GetTexture()->Pixels();
    Image drawn(run.width, run.height, {255, 255, 255, 0});
    for (const PlacedGlyph& g : run.glyphs) {
      const int ax = static_cast<int>(std::lround(g.uvMin.x * atlas.Width()));
      const int ay = static_cast<int>(std::lround(g.uvMax.y * atlas.Height())) - 1;  // the ink's top row
      for (int row = 0; row < g.height; ++row)
        for (int col = 0; col < g.width; ++col) {
          const int x = g.x + col, y = run.height - 1 - (g.y + row);
          if (x < 0 || y < 0 || x >= run.width || y >= run.height) continue;
          const std::uint8_t a = atlas.Pixel(ax + col, ay - row).a;
          if (a > drawn.Pixel(x, y).a) drawn.SetPixel(x, y, {255, 255, 255, a});
        }
    }
    int inked = 0, differing = 0, worst = 0;
    for (int y = 0; y < whole.Height(); ++y)
      for (int x = 0; x < whole.Width(); ++x) {
        const int want = whole.Pixel(x, y).a, got = drawn.Pixel(x, y).a;
        inked += want > 0;
        differing += std::abs(want - got) > 16;
        worst = std::max(worst, std::abs(want - got));
      }
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(differing, 0);
    EXPECT_LE(worst, 2);
  }
}

}  // namespace
}  // namespace ui_test
