#include "games/connect/letter_sprites.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/texture.h"
#include "engine/runtime/app.h"
#include "engine/ui/font.h"

namespace {

// A white glyph on a dark rim `radius` pixels wide, so the letter reads on a
// light palette colour, a dark one and on grey alike. The glyph comes white
// with its coverage in alpha; the rim is that coverage spread over a disc.
engine::Image Outlined(const engine::Image& glyph, int radius, engine::Color32 rim) {
  const int w = glyph.Width() + 2 * radius, h = glyph.Height() + 2 * radius;
  engine::Image out(w, h, {rim.r, rim.g, rim.b, 0});
  auto coverage = [&](int x, int y) -> int {
    x -= radius;
    y -= radius;
    if (x < 0 || y < 0 || x >= glyph.Width() || y >= glyph.Height()) return 0;
    return glyph.Pixel(x, y).a;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int spread = 0;
      for (int dy = -radius; dy <= radius && spread < 255; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= radius * radius) spread = std::max(spread, coverage(x + dx, y + dy));
      const int fill = coverage(x, y);
      // White over the rim: straight alpha, so the colour is the blend of the two weighed by what each covers.
      const int alpha = fill + spread * (255 - fill) / 255;
      if (alpha == 0) continue;
      const int rimWeight = spread * (255 - fill) / 255;
      auto channel = [&](int dark) { return static_cast<std::uint8_t>((255 * fill + dark * rimWeight) / alpha); };
      out.SetPixel(x, y, {channel(rim.r), channel(rim.g), channel(rim.b), static_cast<std::uint8_t>(alpha)});
    }
  return out;
}

}  // namespace

LetterSprites& LetterSprites::Current() {
  engine::App& app = engine::App::Current();
  if (auto* sprites = app.Find<LetterSprites>()) return *sprites;
  return app.Add(std::make_unique<LetterSprites>());
}

std::shared_ptr<engine::Sprite> LetterSprites::For(const std::string& label) {
  if (auto it = _sprites.find(label); it != _sprites.end()) return it->second;
  const std::shared_ptr<engine::Font> font = engine::Font::Default();
  if (!font) return nullptr;
  engine::TextLayout layout;
  layout.pixelSize = kPixelSize;
  layout.style = engine::FontStyle::Bold;
  engine::Image picture = Outlined(font->Rasterize(label, layout), kOutlinePixels, kOutlineColor);
  engine::SpriteSettings settings;
  settings.rect = {0, 0, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
  settings.pixelsPerUnit = kPixelsPerUnit;
  auto texture = std::make_shared<engine::Texture>(std::move(picture), "letter " + label);
  auto sprite = std::make_shared<engine::Sprite>(std::move(texture), settings, "letter " + label);
  _sprites.emplace(label, sprite);
  return sprite;
}
