#include "engine/render/sprite_renderer.h"

#include <array>
#include <utility>

#include "engine/core/transform.h"

namespace engine {

namespace {
constexpr std::array<std::uint32_t, 6> kQuadIndices{0, 1, 2, 2, 3, 0};
}

Vector2 SpriteRenderer::LocalMin() const {
  if (!_sprite) return {};
  Rect visible = _sprite->TextureRect();
  Vector2 origin = _sprite->GetRect().Min() + _sprite->PivotPixels();
  return (visible.Min() - origin) / _sprite->PixelsPerUnit();
}

Vector2 SpriteRenderer::LocalMax() const {
  if (!_sprite) return {};
  Rect visible = _sprite->TextureRect();
  Vector2 origin = _sprite->GetRect().Min() + _sprite->PivotPixels();
  return (visible.Max() - origin) / _sprite->PixelsPerUnit();
}

void SpriteRenderer::BuildQuad(const Transform& node, std::uint32_t version) {
  Vector2 lo = LocalMin(), hi = LocalMax();
  // Flipping mirrors the quad about the pivot, as if the node were scaled by -1.
  if (_flipX) lo.x = -std::exchange(hi.x, -lo.x);
  if (_flipY) lo.y = -std::exchange(hi.y, -lo.y);
  Vector4 uv = _sprite->OuterUV();
  float u0 = _flipX ? uv.z : uv.x, u1 = _flipX ? uv.x : uv.z;
  float v0 = _flipY ? uv.w : uv.y, v1 = _flipY ? uv.y : uv.w;
  const Color32 c = Color32::From(_color);
  const Matrix4x4& toWorld = node.LocalToWorldMatrix();
  _quad.vertices = {{
      {toWorld.MultiplyPoint({lo.x, lo.y, 0}), c, {u0, v0}},
      {toWorld.MultiplyPoint({lo.x, hi.y, 0}), c, {u0, v1}},
      {toWorld.MultiplyPoint({hi.x, hi.y, 0}), c, {u1, v1}},
      {toWorld.MultiplyPoint({hi.x, lo.y, 0}), c, {u1, v0}},
  }};
  _quad.position = toWorld.MultiplyPoint({0, 0, 0});
  _quad.node = &node;
  _quad.nodeVersion = version;
  _quad.sprite = _sprite.get();
  _quad.color = _color;
  _quad.flipX = _flipX;
  _quad.flipY = _flipY;
  _quad.valid = true;
}

void SpriteRenderer::Collect(DrawContext& context) {
  if (!_sprite) return;
  const Transform& node = GetTransform();
  const std::uint32_t version = node.WorldVersion();
  if (!_quad.valid || _quad.node != &node || _quad.nodeVersion != version || _quad.sprite != _sprite.get() ||
      _quad.color != _color || _quad.flipX != _flipX || _quad.flipY != _flipY)
    BuildQuad(node, version);
  DrawSettings settings = Settings(context, _quad.position, _sprite->GetTexture().get());
  if (!settings.material) return;
  context.list.Add(_quad.vertices, kQuadIndices, settings);
}

}  // namespace engine
