#include "games/connect/letter_sprites.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"
#include "engine/runtime/app.h"
#include "engine/ui/font.h"
#include "framework/constants.h"

// A white glyph on a dark rim `radius` pixels wide, so the letter reads on a
// light palette colour, a dark one and on grey alike. The glyph comes white
// with its coverage in alpha; the rim is that coverage spread over a disc:
// each pixel takes the highest coverage within `radius` of it. The disc is
// taken row by row: for each row offset, the widest run of the disc on that
// row, over running maxima of each row kept for every half-width, so a
// letter costs a few passes over its pixels rather than a disc per pixel.
engine::Image LetterSprites::Outline(const engine::Image& glyph, int radius, engine::Color32 rim) {
  const int w = glyph.Width() + 2 * radius, h = glyph.Height() + 2 * radius;
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // widest[k]: for every pixel, the highest coverage on its row within k pixels either side.
  std::vector<std::vector<std::uint8_t>> widest(static_cast<std::size_t>(radius) + 1,
                                                std::vector<std::uint8_t>(cells, 0));
  std::vector<std::uint8_t>& coverage = widest[0];
  const std::vector<std::uint8_t>& in = glyph.Bytes();
  for (int y = 0; y < glyph.Height(); ++y)
    for (int x = 0; x < glyph.Width(); ++x)
      coverage[static_cast<std::size_t>(y + radius) * w + (x + radius)] =
          in[(static_cast<std::size_t>(y) * glyph.Width() + x) * 4 + 3];
  for (int k = 1; k <= radius; ++k) {
    const std::vector<std::uint8_t>& narrower = widest[static_cast<std::size_t>(k) - 1];
    std::vector<std::uint8_t>& wider = widest[static_cast<std::size_t>(k)];
    for (int y = 0; y < h; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        std::uint8_t m = narrower[row + x];
        if (x >= k) m = std::max(m, coverage[row + x - k]);
        if (x + k < w) m = std::max(m, coverage[row + x + k]);
        wider[row + x] = m;
      }
    }
  }
  // The half-width of the disc on each row offset: the widest dx with dx * dx + dy * dy <= radius * radius.
  std::vector<int> halfWidth(static_cast<std::size_t>(2 * radius) + 1);
  for (int dy = -radius; dy <= radius; ++dy) {
    int dx = 0;
    while ((dx + 1) * (dx + 1) + dy * dy <= radius * radius) ++dx;
    halfWidth[static_cast<std::size_t>(dy + radius)] = dx;
  }

  engine::Image out(w, h, {rim.r, rim.g, rim.b, 0});
  std::vector<std::uint8_t>& pixels = out.MutableBytes();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int spread = 0;
      for (int dy = -radius; dy <= radius; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= h) continue;
        const auto& run = widest[static_cast<std::size_t>(halfWidth[static_cast<std::size_t>(dy + radius)])];
        spread = std::max<int>(spread, run[static_cast<std::size_t>(yy) * w + x]);
      }
      const int fill = coverage[static_cast<std::size_t>(y) * w + x];
      // White over the rim: straight alpha, so the colour is the blend of the two weighed by what each covers.
      const int alpha = fill + spread * (255 - fill) / 255;
      if (alpha == 0) continue;
      const int rimWeight = spread * (255 - fill) / 255;
      auto channel = [&](int dark) { return static_cast<std::uint8_t>((255 * fill + dark * rimWeight) / alpha); };
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = channel(rim.r);
      p[1] = channel(rim.g);
      p[2] = channel(rim.b);
      p[3] = static_cast<std::uint8_t>(alpha);
    }
  return out;
}

LetterSprites& LetterSprites::Current() { return engine::App::Current().Get<LetterSprites>(); }

void LetterSprites::MakeAlphabet() {
  for (char letter : GameSystem::Constants::Alphabet) For(std::string(1, letter));
}

const std::shared_ptr<engine::Sprite>& LetterSprites::ForLetter(std::size_t index) {
  std::shared_ptr<engine::Sprite>& sprite = _letters.at(index);
  if (!sprite) sprite = For(std::string(1, GameSystem::Constants::Alphabet[index]));
  return sprite;
}

std::shared_ptr<engine::Sprite> LetterSprites::For(const std::string& label) {
  if (auto it = _sprites.find(label); it != _sprites.end()) return it->second;
  const std::shared_ptr<engine::Font> font = engine::Font::Default();
  if (!font) return nullptr;
  engine::TextLayout layout;
  layout.pixelSize = kPixelSize;
  layout.style = engine::FontStyle::Bold;
  engine::Image picture = Outline(font->Rasterize(label, layout), kOutlinePixels, kOutlineColor);
  engine::SpriteSettings settings;
  settings.rect = {0, 0, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
  settings.pixelsPerUnit = kPixelsPerUnit;
  auto texture = std::make_shared<engine::Texture>(std::move(picture), "letter " + label);
  auto sprite = std::make_shared<engine::Sprite>(std::move(texture), settings, "letter " + label);
  _sprites.emplace(label, sprite);
  return sprite;
}
