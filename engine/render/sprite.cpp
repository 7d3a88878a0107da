/*
 * Builds sprites from JSON documents and works out their texture coordinates. Parse collects the
 * settings, asks the caller's loader for the texture and passes both to the constructor, whose
 * checks thus cover sprites made in code as well. The UV methods rely on those checks: they use
 * the texture without a null test and divide by its size, which cannot be zero once a rect of
 * positive size fits inside it.
 */
#include "engine/render/sprite.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/asset_json.h"

namespace engine {

namespace {

std::string Describe(const Vector4& v) { return fmt::format("[{}, {}, {}, {}]", v.x, v.y, v.z, v.w); }

// Messages must start with the field name and ": ", because Sprite::Parse splits them there.
void CheckSettings(const Texture& texture, const SpriteSettings& s) {
  const Rect& r = s.rect;
  // Written as a negated test so that NaN, which is not greater than 0, is refused as well.
  if (!(r.width > 0 && r.height > 0))
    throw std::invalid_argument(fmt::format("rect: size {}x{} is not positive", r.width, r.height));
  if (r.x < 0 || r.y < 0 || r.XMax() > texture.Width() || r.YMax() > texture.Height())
    throw std::invalid_argument(fmt::format("rect: [{}, {}, {}, {}] leaves the {}x{} texture", r.x, r.y, r.width,
                                            r.height, texture.Width(), texture.Height()));
  if (!(s.pixelsPerUnit > 0))
    throw std::invalid_argument(fmt::format("pixelsPerUnit: {} is not positive", s.pixelsPerUnit));
  auto checkEdges = [&](const char* field, const Vector4& e) {
    if (e.x < 0 || e.y < 0 || e.z < 0 || e.w < 0)
      throw std::invalid_argument(fmt::format("{}: {} has a negative edge", field, Describe(e)));
    // Opposite edges are added up: in a rect 10 wide, left 6 and right 5 make 11 and are refused,
    // while 5 and 5 are allowed and leave no middle.
    if (e.x + e.z > r.width || e.y + e.w > r.height)
      throw std::invalid_argument(
          fmt::format("{}: {} is wider or taller than the {}x{} rect", field, Describe(e), r.width, r.height));
  };
  checkEdges("border", s.border);
  checkEdges("padding", s.padding);
}

// Puts left, bottom, right, top into x, y, z, w, the order the rest of the code counts on.
Vector4 Edges(const nlohmann::json& doc, const char* field) {
  auto e = asset_json::Floats<4>(doc, field, false);
  return {e[0], e[1], e[2], e[3]};
}

// The file's word for Rectangle is "FullRect", which is also what a missing field means.
SpritePackingMode ReadPackingMode(const nlohmann::json& doc) {
  if (!doc.contains("meshType")) return SpritePackingMode::Rectangle;
  const auto& v = doc["meshType"];
  if (v == "FullRect") return SpritePackingMode::Rectangle;
  if (v == "Tight") return SpritePackingMode::Tight;
  throw AssetFieldError("meshType", fmt::format("{} is neither \"FullRect\" nor \"Tight\"", asset_json::Shown(v)));
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, SpriteSettings settings, std::string name)
    : _texture(std::move(texture)), _settings(settings), _name(std::move(name)) {
  if (!_texture) throw std::invalid_argument("texture: none given");
  CheckSettings(*_texture, _settings);
}

std::shared_ptr<Sprite> Sprite::Parse(const nlohmann::json& doc, std::string name, const TextureLoader& loadTexture) {
  asset_json::ExpectType(doc, "Sprite");
  const std::string& textureName = asset_json::String(doc, "texture");
  SpriteSettings s;
  auto rect = asset_json::Floats<4>(doc, "rect", true);
  s.rect = {rect[0], rect[1], rect[2], rect[3]};
  // A missing pivot keeps the centre set in SpriteSettings; one that is present must be complete.
  if (doc.contains("pivot")) {
    auto p = asset_json::Floats<2>(doc, "pivot", true);
    s.pivot = {p[0], p[1]};
  }
  s.border = Edges(doc, "border");
  s.padding = Edges(doc, "padding");
  s.pixelsPerUnit = asset_json::Number(doc, "pixelsPerUnit", s.pixelsPerUnit);
  s.packingMode = ReadPackingMode(doc);
  std::shared_ptr<Texture> texture;
  // Whatever standard exception the loader throws is reported on the "texture" field.
  try {
    texture = loadTexture(textureName);
  } catch (const std::exception& e) {
    throw AssetFieldError("texture", e.what());
  }
  try {
    return std::make_shared<Sprite>(std::move(texture), s, std::move(name));
  } catch (const std::invalid_argument& e) {
    // The constructor's messages start with the field they are about.
    std::string what = e.what();
    // "rect: size 0x8 is not positive" splits into the field "rect" and the problem "size 0x8 is
    // not positive". The first colon is the right one, as field names hold none.
    auto colon = what.find(": ");
    throw AssetFieldError(what.substr(0, colon), what.substr(colon + 2));
  }
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file) {
  nlohmann::json doc = asset_json::ReadFile(file);
  std::string name = file.filename().string();
  // Cuts at the first dot, so "button.sprite.json" is named "button".
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  try {
    return Parse(doc, std::move(name),
                 [&](const std::string& path) { return Texture::LoadPng(file.parent_path() / path); });
  } catch (const AssetFieldError& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

// A rect with x 10 and width 32, padded 2 on the left and 4 on the right, gives x 12 and width 26.
Rect Sprite::TextureRect() const {
  const Rect& r = _settings.rect;
  const Vector4& p = _settings.padding;
  return {r.x + p.x, r.y + p.y, r.width - p.x - p.z, r.height - p.y - p.w};
}

// With that rect on a texture 64 wide, u runs from 12 / 64 = 0.1875 to 38 / 64 = 0.59375.
Vector4 Sprite::OuterUV() const {
  Rect v = TextureRect();
  float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
  return {v.XMin() / w, v.YMin() / h, v.XMax() / w, v.YMax() / h};
}

// The border is measured from the full rect, not from the visible part. In the same example a left
// border of 8 gives 18 / 64 = 0.28125, but a border of 1 gives 11 / 64, which lies in the padding
// and is raised to 0.1875.
Vector4 Sprite::InnerUV() const {
  const Rect& r = _settings.rect;
  const Vector4& b = _settings.border;
  float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
  Vector4 outer = OuterUV();
  // A border narrower than the trimmed padding ends outside the visible pixels: hold it at their edge.
  return {std::clamp((r.x + b.x) / w, outer.x, outer.z), std::clamp((r.y + b.y) / h, outer.y, outer.w),
          std::clamp((r.XMax() - b.z) / w, outer.x, outer.z), std::clamp((r.YMax() - b.w) / h, outer.y, outer.w)};
}

// One edge is enough: [4, 0, 0, 0] counts as a border.
bool Sprite::HasBorder() const {
  const Vector4& b = _settings.border;
  return b.x != 0 || b.y != 0 || b.z != 0 || b.w != 0;
}

}  // namespace engine
