// Sprites: outer and inner UVs from rectangle, border, padding and texture
// size; checks of what a sprite is given; sprite files.
#include <gtest/gtest.h>

#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"
#include "tests/support/render_test_support.h"
#include "tests/support/test_app.h"

namespace {

using engine::Image;
using engine::Rect;
using engine::Sprite;
using engine::SpriteSettings;
using engine::Texture;
using engine::Vector4;

// The UV tests build sprites on blank textures and compare the results with fractions worked out
// by hand; the check tests pass settings the constructor must refuse. SpriteFileTest writes a tiny
// atlas and JSON files to a temporary folder, then loads them directly or through the asset cache
// of an app rooted there. This helper compares each component with a small tolerance, because
// fractions such as 0.1 have no exact float value.
void ExpectNear(Vector4 got, Vector4 want) {
  EXPECT_NEAR(got.x, want.x, 1e-6f);
  EXPECT_NEAR(got.y, want.y, 1e-6f);
  EXPECT_NEAR(got.z, want.z, 1e-6f);
  EXPECT_NEAR(got.w, want.w, 1e-6f);
}

// Only the dimensions enter the UV arithmetic and the bounds checks, so the pixels are left unset.
std::shared_ptr<Texture> Blank(int w, int h) { return std::make_shared<Texture>(Image(w, h)); }

// Border and padding are in pixels, ordered left, bottom, right, top. The UVs are minimum x,
// minimum y, maximum x, maximum y.
struct UvCase {
  const char* name;
  int texW, texH;
  Rect rect;
  Vector4 border, padding;
  Vector4 outer, inner;
};

TEST(SpriteUv, OuterAndInnerFollowFromRectBorderPaddingAndTextureSize) {
  // For the border in an atlas, the outer left edge is 100/200 = 0.5 and the right edge 150/200 =
  // 0.75; the inner ones are 105/200 = 0.525 and 145/200 = 0.725. Borders count from the
  // rectangle's edge, not from the padding: border 20 with padding 10 gives 0.2. Where the padding
  // is larger, as with border 5 and padding 10, the inner edge stops at the padding, 0.1.
  const UvCase cases[] = {
      {"whole texture, no border", 64, 32, {0, 0, 64, 32}, {}, {}, {0, 0, 1, 1}, {0, 0, 1, 1}},
      {"part of an atlas", 256, 128, {64, 0, 64, 64}, {}, {}, {0.25f, 0, 0.5f, 0.5f}, {0.25f, 0, 0.5f, 0.5f}},
      {"nine-slice border", 100, 100, {0, 0, 100, 100}, {10, 20, 30, 40}, {}, {0, 0, 1, 1}, {0.1f, 0.2f, 0.7f, 0.6f}},
      {"border in an atlas",
       200,
       100,
       {100, 50, 50, 50},
       {5, 10, 5, 10},
       {},
       {0.5f, 0.5f, 0.75f, 1},
       {0.525f, 0.6f, 0.725f, 0.9f}},
      {"padding trims the outer rectangle",
       100,
       100,
       {0, 0, 100, 100},
       {20, 20, 20, 20},
       {10, 0, 0, 5},
       {0.1f, 0, 1, 0.95f},
       {0.2f, 0.2f, 0.8f, 0.8f}},
      {"a border inside the padding stays at the visible edge",
       100,
       100,
       {0, 0, 100, 100},
       {5, 0, 0, 0},
       {10, 0, 0, 0},
       {0.1f, 0, 1, 1},
       {0.1f, 0, 1, 1}},
  };
  for (const UvCase& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteSettings s;
    s.rect = c.rect;
    s.border = c.border;
    s.padding = c.padding;
    Sprite sprite(Blank(c.texW, c.texH), s);
    ExpectNear(sprite.OuterUV(), c.outer);
    ExpectNear(sprite.InnerUV(), c.inner);
  }
}

TEST(SpriteUv, SizePivotAndTextureRectUsePixelsPerUnit) {
  SpriteSettings s;
  s.rect = {10, 20, 200, 100};
  s.pivot = {0.25f, 1};
  s.padding = {1, 2, 3, 4};
  s.pixelsPerUnit = 50;
  // Size and pivot use the full rectangle and ignore padding: 200/50 by 100/50 units, and a pivot
  // at 0.25 * 200 and 1 * 100 pixels. Only the texture rectangle shrinks, to x 10 + 1, y 20 + 2,
  // width 200 - 1 - 3 and height 100 - 2 - 4.
  Sprite sprite(Blank(256, 256), s);
  EXPECT_EQ(sprite.Size(), engine::Vector2(4, 2));
  EXPECT_EQ(sprite.PivotPixels(), engine::Vector2(50, 100));
  EXPECT_EQ(sprite.TextureRect(), Rect(11, 22, 196, 94));
  EXPECT_FALSE(sprite.HasBorder());
}

TEST(SpriteChecks, ValuesThatDoNotFitTheTextureAreRefusedByName) {
  struct Bad {
    const char* field;
    SpriteSettings settings;
  };
  // Each case starts from a 32x32 rectangle that fits the 64x32 texture and changes one field, so
  // that field alone can be the cause of the refusal.
  auto with = [](auto change) {
    SpriteSettings s;
    s.rect = {0, 0, 32, 32};
    change(s);
    return s;
  };
  const Bad cases[] = {
      {"rect", with([](SpriteSettings& s) {
         s.rect = {0, 0, 0, 10};
       })},
      {"rect", with([](SpriteSettings& s) {
         // The start lies inside the texture but 40 + 30 = 70 passes its width of 64.
         s.rect = {40, 0, 30, 10};
       })},
      {"rect", with([](SpriteSettings& s) {
         s.rect = {-1, 0, 10, 10};
       })},
      {"pixelsPerUnit", with([](SpriteSettings& s) { s.pixelsPerUnit = 0; })},
      {"border", with([](SpriteSettings& s) {
         // Each side fits alone, but 20 + 20 = 40 is more than the 32 pixels of the rectangle.
         s.border = {20, 0, 20, 0};
       })},
      {"border", with([](SpriteSettings& s) {
         s.border = {0, -1, 0, 0};
       })},
      {"padding", with([](SpriteSettings& s) {
         // The bottom and top together take 33 of 32 pixels, one more than there is.
         s.padding = {0, 17, 0, 16};
       })},
  };
  for (const Bad& c : cases) {
    try {
      Sprite sprite(Blank(64, 32), c.settings);
      ADD_FAILURE() << "accepted a bad " << c.field;
    } catch (const std::invalid_argument& e) {
      // rfind with position 0 can match only at the start, so the message has to begin with the
      // field's name.
      EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
    }
  }
  // The settings are valid here, which leaves the null texture as the only fault.
  EXPECT_THROW(Sprite(nullptr, with([](SpriteSettings&) {})), std::invalid_argument);
}

class SpriteFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Image png(4, 2, {0, 0, 255, 255});
    png.SetPixel(0, 0, {255, 0, 0, 255});  // lower-left
    png.WritePng(folder.Path() / "sprites" / "atlas.png");
  }
  render_test::TempFolder folder;
  // Initialised after the folder, by declaration order, and before SetUp runs, so the directory is
  // there when the PNG is written.
  bool made = std::filesystem::create_directories(folder.Path() / "sprites");
};

TEST_F(SpriteFileTest, ASpriteFileGivesItsValuesAndATextureReadBottomRowFirst) {
  // The texture path is relative to the sprite file's own folder, and the sprite's name is the
  // file name without ".sprite.json".
  auto file = folder.Write("sprites/button.sprite.json", R"({"type": "Sprite", "texture": "atlas.png",
      "rect": [0, 0, 4, 2], "pivot": [0, 1], "border": [1, 0, 1, 0], "pixelsPerUnit": 2, "meshType": "Tight"})");
  auto sprite = Sprite::Load(file);
  EXPECT_EQ(sprite->Name(), "button");
  EXPECT_EQ(sprite->GetRect(), Rect(0, 0, 4, 2));
  EXPECT_EQ(sprite->Pivot(), engine::Vector2(0, 1));
  EXPECT_EQ(sprite->Border(), Vector4(1, 0, 1, 0));
  EXPECT_EQ(sprite->PixelsPerUnit(), 2);
  EXPECT_EQ(sprite->PackingMode(), engine::SpritePackingMode::Tight);
  // PNG stores its top row first, so the red pixel returns to (0, 0) only if writing and reading
  // agree on the flip.
  EXPECT_EQ(sprite->GetTexture()->Pixels().Pixel(0, 0), engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(sprite->GetTexture()->Pixels().Pixel(0, 1), engine::Color32(0, 0, 255, 255));
}

TEST_F(SpriteFileTest, BrokenSpriteFilesNameTheFileAndTheField) {
  struct Bad {
    const char* json;
    const char* says;
  };
  const Bad cases[] = {
      {R"({"type": "Texture"})", "type"},
      {R"({"type": "Sprite", "rect": [0, 0, 4, 2]})", "texture"},
      {R"({"type": "Sprite", "texture": "atlas.png"})", "rect: missing"},
      {R"({"type": "Sprite", "texture": "atlas.png", "rect": [0, 0, 4]})", "rect: expected an array of 4"},
      {R"({"type": "Sprite", "texture": "atlas.png", "rect": [0, 0, 8, 2]})", "leaves the 4x2 texture"},
      {R"({"type": "Sprite", "texture": "atlas.png", "rect": [0, 0, 4, 2], "meshType": "Round"})", "meshType"},
      {R"({"type": "Sprite", "texture": "missing.png", "rect": [0, 0, 4, 2]})", "missing.png"},
      {R"({"type": "Sprite", )", "parse"},
  };
  for (const Bad& c : cases) {
    // One file is overwritten for each case, so Sprite::Load must read it afresh every time.
    auto file = folder.Write("sprites/bad.sprite.json", c.json);
    try {
      Sprite::Load(file);
      // Reached only when nothing was thrown. std::invalid_argument is not a std::runtime_error,
      // so a bad value must arrive here as the latter, with the file named.
      ADD_FAILURE() << "loaded " << c.json;
    } catch (const std::runtime_error& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("bad.sprite.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

TEST_F(SpriteFileTest, TheAppCacheSharesOneTextureBetweenSpritesOfOneAtlas) {
  engine::AppOptions options = test_support::QuietOptions();
  options.assetsDir = folder.Path();
  // The app comes before RenderAssets::Current(), whose short names such as "a" then resolve to
  // files under sprites in this folder.
  test_support::TestApp app(options);
  folder.Write("sprites/a.sprite.json", R"({"type": "Sprite", "texture": "atlas.png", "rect": [0, 0, 2, 2]})");
  folder.Write("sprites/b.sprite.json", R"({"type": "Sprite", "texture": "atlas.png", "rect": [2, 0, 2, 2]})");
  auto& assets = engine::RenderAssets::Current();
  auto a = assets.LoadSprite("a");
  auto b = assets.LoadSprite("b");
  // Pointers are compared, so two equal copies of the atlas would fail.
  EXPECT_EQ(a->GetTexture(), b->GetTexture());
  EXPECT_EQ(assets.LoadSprite("a"), a);
  // Paths that climb out or are absolute throw, whereas Shader::Find answers such a name with
  // null.
  EXPECT_THROW(assets.LoadSprite("../outside"), std::runtime_error);
  EXPECT_THROW(assets.LoadTexture("/etc/passwd"), std::runtime_error);
}

}  // namespace
