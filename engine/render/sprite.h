#pragma once
// A sprite: a rectangle of a texture with a pivot, a nine-slice border, the
// transparent padding trimmed off when it was packed, a pixels-per-unit
// scale and a packing mode. Its outer UVs (the visible rectangle) and inner
// UVs (the same inset by the border) follow from these and the texture size.
//
// All rectangles and edges are in texture pixels with the origin at the
// texture's lower-left corner; border and padding run left, bottom, right,
// top. `rect` is the whole sprite, padding included; the visible pixels are
// `rect` inset by the padding.
//
// Files: assets/sprites/<name>.sprite.json
//   {"type": "Sprite", "texture": "<name>.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//    "border": [l, b, r, t], "padding": [l, b, r, t], "pixelsPerUnit": 100, "meshType": "FullRect"}
// with the texture path relative to the file; "padding" and "border" may be left out.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector4.h"
#include "engine/render/texture.h"

namespace engine {

// FullRect sprites pack as rectangles; Tight ones follow their outline.
enum class SpritePackingMode { Rectangle, Tight };

struct SpriteSettings {
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};  // 0 to 1 across the rectangle
  Vector4 border;             // left, bottom, right, top
  Vector4 padding;            // left, bottom, right, top
  float pixelsPerUnit = 100;
  SpritePackingMode packingMode = SpritePackingMode::Rectangle;
};

class Sprite {
 public:
  // Throws std::invalid_argument saying which value does not fit the texture.
  Sprite(std::shared_ptr<Texture> texture, SpriteSettings settings, std::string name = {});

  // Reads a sprite file and its texture. Throws std::runtime_error naming the file and field.
  static std::shared_ptr<Sprite> Load(const std::filesystem::path& file);
  // The texture named in a sprite file, by the path as written (relative to the file).
  using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& path)>;
  // A sprite from a sprite file's contents. Throws AssetFieldError naming the field.
  static std::shared_ptr<Sprite> Parse(const nlohmann::json& doc, std::string name, const TextureLoader& loadTexture);

  const std::string& Name() const { return _name; }
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  const Rect& GetRect() const { return _settings.rect; }
  Vector2 Pivot() const { return _settings.pivot; }
  // The pivot in pixels from the rectangle's lower-left corner.
  Vector2 PivotPixels() const {
    return {_settings.pivot.x * _settings.rect.width, _settings.pivot.y * _settings.rect.height};
  }
  Vector4 Border() const { return _settings.border; }
  Vector4 Padding() const { return _settings.padding; }
  float PixelsPerUnit() const { return _settings.pixelsPerUnit; }
  SpritePackingMode PackingMode() const { return _settings.packingMode; }

  // The visible pixels: the rectangle inset by the padding.
  Rect TextureRect() const;
  // The visible rectangle as texture coordinates (x0, y0, x1, y1).
  Vector4 OuterUV() const;
  // The rectangle inset by the border, as texture coordinates, kept within the outer UVs.
  Vector4 InnerUV() const;
  // The sprite's size in world units (rectangle over pixels per unit).
  Vector2 Size() const { return _settings.rect.Size() / _settings.pixelsPerUnit; }
  bool HasBorder() const;

 private:
  std::shared_ptr<Texture> _texture;
  SpriteSettings _settings;
  std::string _name;
};

}  // namespace engine
