// UI drawn headless on the GL backend (Mesa's software GL), checked pixel by
// pixel in memory (a failing check writes the frame as a PNG next to the
// test binaries): each image type, a text, a canvas group's alpha blended
// over what lies below, a slider's fill. A program of its own: the other UI
// tests count heap allocations, and Mesa's libraries must not see that.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/support/headless_gl.h"

namespace {

using namespace engine;
using render_test::ExpectPixel;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// A sprite of the picture `paint` fills, sampled without blending between pixels.
template <class Paint>
std::shared_ptr<Sprite> SpriteOf(int w, int h, Vector4 border, Paint paint) {
  Image picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.SetPixel(x, y, paint(x, y));
  auto texture = std::make_shared<Texture>(std::move(picture));
  texture->SetFilter(FilterMode::Point);
  SpriteSettings s;
  s.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  s.border = border;
  return std::make_shared<Sprite>(texture, s);
}

class UiScreenshot : public render_test::HeadlessGl {
 protected:
  UiScreenshot() {
    auto& canvas = scene.CreateObject<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    _canvas = &canvas.GetTransform();
  }
  // A node whose lower-left corner is at `min` (screen pixels) and `size` across.
  RectTransform& Node(const char* name, Vector2 min, Vector2 size, Transform* parent = nullptr) {
    auto& rect = *scene.CreateObject<RectTransform>(name, parent ? parent : _canvas).GetNode<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(min);
    return rect;
  }
  UIImage& ImageAt(const char* name, Vector2 min, Vector2 size, std::shared_ptr<Sprite> sprite, UIImage::Type type,
                   Transform* parent = nullptr) {
    auto& image = Node(name, min, size, parent).GetGameObject().AddComponent<UIImage>();
    image.SetSprite(std::move(sprite));
    image.SetType(type);
    return image;
  }

  Transform* _canvas;
};

TEST_F(UiScreenshot, ASimpleImageShowsItsSpriteTheRightWayUp) {
  // Red lower-left, green lower-right, blue upper-left, white upper-right.
  auto quarters =
      SpriteOf(2, 2, {}, [](int x, int y) { return y == 0 ? (x == 0 ? kRed : kGreen) : (x == 0 ? kBlue : kWhite); });
  ImageAt("Picture", {10, 10}, {40, 40}, quarters, UIImage::Type::Simple);
  Image frame = Frame();
  ExpectPixel(frame, 20, 20, kRed);
  ExpectPixel(frame, 40, 20, kGreen);
  ExpectPixel(frame, 20, 40, kBlue);
  ExpectPixel(frame, 40, 40, kWhite);
  ExpectPixel(frame, 8, 20, kBlack);
  ExpectPixel(frame, 52, 40, kBlack);
}

TEST_F(UiScreenshot, ASlicedImageKeepsItsCornersUnstretched) {
  // 30x30 with a 10-pixel border: red corners, green edges, blue centre.
  auto nine = SpriteOf(30, 30, {10, 10, 10, 10}, [](int x, int y) {
    const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
    return edgeX && edgeY ? kRed : (edgeX || edgeY ? kGreen : kBlue);
  });
  ImageAt("Panel", {10, 20}, {100, 60}, nine, UIImage::Type::Sliced);
  Image frame = Frame();
  ExpectPixel(frame, 12, 22, kRed);
  ExpectPixel(frame, 18, 28, kRed);    // still the 10x10 corner, not stretched to the panel's size
  ExpectPixel(frame, 22, 25, kGreen);  // the bottom edge starts right after it
  ExpectPixel(frame, 15, 32, kGreen);  // the left edge above it
  ExpectPixel(frame, 60, 50, kBlue);
  ExpectPixel(frame, 102, 72, kRed);  // upper-right corner
  ExpectPixel(frame, 98, 72, kGreen);
}

TEST_F(UiScreenshot, ATiledImageCutsItsLastTile) {
  // 20x20: left half red, right half green. Tiles 20 wide from x 10: 10-30, 30-50, then 50-60 cut in half.
  auto halves = SpriteOf(20, 20, {}, [](int x, int) { return x < 10 ? kRed : kGreen; });
  ImageAt("Strip", {10, 100}, {50, 20}, halves, UIImage::Type::Tiled);
  Image frame = Frame();
  ExpectPixel(frame, 15, 110, kRed);
  ExpectPixel(frame, 25, 110, kGreen);
  ExpectPixel(frame, 35, 110, kRed);
  ExpectPixel(frame, 45, 110, kGreen);
  ExpectPixel(frame, 55, 110, kRed);  // the last tile shows only its first half
  ExpectPixel(frame, 62, 110, kBlack);
}

TEST_F(UiScreenshot, AFilledImageShowsItsFillAmount) {
  UIImage& bar = ImageAt("Bar", {10, 150}, {100, 20}, nullptr, UIImage::Type::Filled);
  bar.SetColor({1, 0, 0, 1});
  bar.SetFillMethod(FillMethod::Horizontal);
  bar.SetFillAmount(0.5f);
  UIImage& pie = ImageAt("Pie", {10, 40}, {60, 60}, nullptr, UIImage::Type::Filled);
  pie.SetColor({0, 0, 1, 1});
  pie.SetFillAmount(0.25f);  // radial, clockwise from the bottom: the lower-left quarter
  Image frame = Frame();
  ExpectPixel(frame, 30, 160, kRed);
  ExpectPixel(frame, 90, 160, kBlack);
  ExpectPixel(frame, 25, 55, kBlue);
  ExpectPixel(frame, 55, 55, kBlack);
  ExpectPixel(frame, 25, 85, kBlack);
}

TEST_F(UiScreenshot, ATextIsDrawnInItsColourInsideItsRectangle) {
  auto& rect = Node("Label", {10, 60}, {100, 60});
  auto& text = rect.GetGameObject().AddComponent<Text>();
  text.SetText("Hi 42");
  text.SetFontSize(24);
  text.SetColor({1, 1, 0, 1});
  text.SetAlignment(TextAnchor::MiddleCenter);
  Image frame = Frame();
  int inside = 0, outside = 0;
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      Color32 c = frame.Pixel(x, y);
      const bool yellow = c.r > 200 && c.g > 200 && c.b < 60;
      const bool inRect = x >= 10 && x < 110 && y >= 60 && y < 120;
      (inRect ? inside : outside) += yellow ? 1 : 0;
    }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
  if (inside <= 40) render_test::SaveForInspection(frame);
}

TEST_F(UiScreenshot, ACanvasGroupAtHalfAlphaBlendsOverWhatLiesBelow) {
  ImageAt("Under", {10, 10}, {100, 50}, nullptr, UIImage::Type::Simple).SetColor({1, 0, 0, 1});
  auto& group = Node("Group", {0, 0}, {120, 200});
  group.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  ImageAt("Over", {50, 10}, {60, 100}, nullptr, UIImage::Type::Simple, &group);  // white
  Image frame = Frame();
  ExpectPixel(frame, 30, 30, kRed);
  ExpectPixel(frame, 80, 30, {255, 128, 128, 255}, 3);  // white at half over red
  ExpectPixel(frame, 80, 90, {128, 128, 128, 255}, 3);  // white at half over black
}

TEST_F(UiScreenshot, ASliderAtAQuarterFillsAQuarterOfTheWay) {
  auto& root = Node("Slider", {10, 100}, {100, 20});
  root.GetGameObject().AddComponent<UIImage>().SetColor({0, 0, 1, 1});
  auto& fill = *scene.CreateObject<RectTransform>("Fill", &root).GetNode<RectTransform>();
  fill.SetSizeDelta({0, 0});
  fill.GetGameObject().AddComponent<UIImage>().SetColor({0, 1, 0, 1});
  auto& slider = root.GetGameObject().AddComponent<Slider>();
  slider.SetFillRect(&fill);
  slider.SetValue(0.25f);
  Image frame = Frame();
  ExpectPixel(frame, 12, 110, kGreen);
  ExpectPixel(frame, 33, 110, kGreen);
  ExpectPixel(frame, 37, 110, kBlue);  // the fill ends at 35, a quarter of 100 from 10
  ExpectPixel(frame, 100, 110, kBlue);
}

}  // namespace
