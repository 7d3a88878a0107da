#include "games/connect/letter_sprites.h"

#include "engine/render/texture.h"
#include "engine/runtime/app.h"
#include "engine/ui/font.h"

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
  engine::Image picture = font->Rasterize(label, layout);
  engine::SpriteSettings settings;
  settings.rect = {0, 0, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())};
  settings.pixelsPerUnit = kPixelsPerUnit;
  auto texture = std::make_shared<engine::Texture>(std::move(picture), "letter " + label);
  auto sprite = std::make_shared<engine::Sprite>(std::move(texture), settings, "letter " + label);
  _sprites.emplace(label, sprite);
  return sprite;
}
