// The rim around the pieces' letters: every pixel takes the highest glyph
// coverage within the rim's radius, blended under the white glyph. Checked
// against the plain definition (a disc around every pixel) on small glyphs.
#include "games/connect/letter_sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The definition, pixel by pixel: the disc of `radius` around each pixel.
engine::Image OutlineByDisc(const engine::Image& glyph, int radius, engine::Color32 rim) {
  // The result is wider and taller by the radius on each side, so a 4x2 glyph with radius 1 gives
  // 6x4.
  const int w = glyph.Width() + 2 * radius, h = glyph.Height() + 2 * radius;
  // Pixels skipped below keep the rim's colour at alpha 0, which the byte comparison in the test
  // also sees.
  engine::Image out(w, h, {rim.r, rim.g, rim.b, 0});
  // Takes output coordinates and shifts them into the glyph; outside it coverage is 0, so the disc
  // may hang over the edges.
  auto coverage = [&](int x, int y) -> int {
    x -= radius;
    y -= radius;
    if (x < 0 || y < 0 || x >= glyph.Width() || y >= glyph.Height()) return 0;
    return glyph.Pixel(x, y).a;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int spread = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= radius * radius) spread = std::max(spread, coverage(x + dx, y + dy));
      const int fill = coverage(x, y);
      // The disc includes the pixel itself, so even radius 0 darkens a faint one: fill 40 and
      // spread 40 give 40 + 40 * 215 / 255 = 73.
      const int alpha = fill + spread * (255 - fill) / 255;
      // Alpha is the divisor below, so empty pixels must leave here.
      if (alpha == 0) continue;
      const int rimWeight = spread * (255 - fill) / 255;
      // The weights fill and rimWeight add up to alpha, which keeps the average within 0 to 255.
      auto channel = [&](int dark) { return static_cast<std::uint8_t>((255 * fill + dark * rimWeight) / alpha); };
      out.SetPixel(x, y, {channel(rim.r), channel(rim.g), channel(rim.b), static_cast<std::uint8_t>(alpha)});
    }
  return out;
}

// Coverage is read row by row from y = 0 and needs width * height entries.
engine::Image Glyph(int width, int height, const std::vector<std::uint8_t>& coverage) {
  engine::Image glyph(width, height, {255, 255, 255, 0});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      glyph.SetPixel(x, y, {255, 255, 255, coverage[static_cast<std::size_t>(y * width + x)]});
  return glyph;
}

TEST(LetterOutline, MatchesTheDiscAroundEveryPixel) {
  // The fixed seed repeats the same noise on every run.
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(13 * 9);
  for (auto& c : noise) c = static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 256 : 0);
  struct Case {
    const char* what;
    engine::Image glyph;
    int radius;
  };
  const std::vector<Case> cases = {
      {"one full pixel", Glyph(1, 1, {255}), 5},
      {"one faint pixel, no rim", Glyph(1, 1, {40}), 0},
      {"a bar", Glyph(4, 2, {0, 255, 255, 0, 10, 128, 200, 255}), 1},
      {"an empty glyph", Glyph(3, 3, std::vector<std::uint8_t>(9, 0)), 2},
      {"scattered coverage", Glyph(13, 9, noise), LetterSprites::kOutlinePixels},
      {"scattered coverage, a wide rim", Glyph(13, 9, noise), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Image fast = LetterSprites::Outline(c.glyph, c.radius, LetterSprites::kOutlineColor);
    const engine::Image plain = OutlineByDisc(c.glyph, c.radius, LetterSprites::kOutlineColor);
    ASSERT_EQ(fast.Width(), plain.Width());
    ASSERT_EQ(fast.Height(), plain.Height());
    // Exact equality: the integer rounding must agree too.
    EXPECT_EQ(fast.Bytes(), plain.Bytes());
  }
}

}  // namespace
