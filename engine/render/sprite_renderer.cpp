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

void SpriteRenderer::BuildLocalQuad() {
  Vector2 lo = LocalMin(), hi = LocalMax();
  // Flipping mirrors the quad about the pivot, as if the node were scaled by -1.
  if (_flipX) lo.x = -std::exchange(hi.x, -lo.x);
  if (_flipY) lo.y = -std::exchange(hi.y, -lo.y);
  Vector4 uv = _sprite->OuterUV();
  float u0 = _flipX ? uv.z : uv.x, u1 = _flipX ? uv.x : uv.z;
  float v0 = _flipY ? uv.w : uv.y, v1 = _flipY ? uv.y : uv.w;
  const Color32 c = Color32::From(_color);
  _quad.vertices = {{
      {{}, c, {u0, v0}},
      {{}, c, {u0, v1}},
      {{}, c, {u1, v1}},
      {{}, c, {u1, v0}},
  }};
  _quad.lo = lo;
  _quad.hi = hi;
  _quad.sprite = _sprite.get();
  _quad.color = _color;
  _quad.flipX = _flipX;
  _quad.flipY = _flipY;
  _quad.localValid = true;
  _quad.placed = false;
}

void SpriteRenderer::PlaceQuad(const Transform& node, std::uint32_t version) {
  const Matrix4x4& toWorld = node.LocalToWorldMatrix();
  const float* m = toWorld.m;
  const Vector2 lo = _quad.lo, hi = _quad.hi;
  if (m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1) {
    // A node's matrix has no projection and the corners lie at z = 0, so each
    // world coordinate is two products and the origin, summed as
    // MultiplyPoint sums them; the products are shared between corners, and
    // a node in the plane leaves every corner at its origin's depth.
    const float xLoX = m[0] * lo.x, xHiX = m[0] * hi.x, xLoY = m[1] * lo.x, xHiY = m[1] * hi.x;
    const float yLoX = m[4] * lo.y, yHiX = m[4] * hi.y, yLoY = m[5] * lo.y, yHiY = m[5] * hi.y;
    std::array<Vertex, 4>& v = _quad.vertices;
    v[0].position.x = (xLoX + yLoX) + m[12];
    v[0].position.y = (xLoY + yLoY) + m[13];
    v[1].position.x = (xLoX + yHiX) + m[12];
    v[1].position.y = (xLoY + yHiY) + m[13];
    v[2].position.x = (xHiX + yHiX) + m[12];
    v[2].position.y = (xHiY + yHiY) + m[13];
    v[3].position.x = (xHiX + yLoX) + m[12];
    v[3].position.y = (xHiY + yLoY) + m[13];
    if (m[2] == 0 && m[6] == 0) {
      v[0].position.z = v[1].position.z = v[2].position.z = v[3].position.z = m[14];
    } else {
      const float xLoZ = m[2] * lo.x, xHiZ = m[2] * hi.x, yLoZ = m[6] * lo.y, yHiZ = m[6] * hi.y;
      v[0].position.z = (xLoZ + yLoZ) + m[14];
      v[1].position.z = (xLoZ + yHiZ) + m[14];
      v[2].position.z = (xHiZ + yHiZ) + m[14];
      v[3].position.z = (xHiZ + yLoZ) + m[14];
    }
    _quad.position = {m[12], m[13], m[14]};
  } else {
    _quad.vertices[0].position = toWorld.MultiplyPoint({lo.x, lo.y, 0});
    _quad.vertices[1].position = toWorld.MultiplyPoint({lo.x, hi.y, 0});
    _quad.vertices[2].position = toWorld.MultiplyPoint({hi.x, hi.y, 0});
    _quad.vertices[3].position = toWorld.MultiplyPoint({hi.x, lo.y, 0});
    _quad.position = toWorld.MultiplyPoint({0, 0, 0});
  }
  _quad.node = &node;
  _quad.nodeVersion = version;
  _quad.placed = true;
}

void SpriteRenderer::Collect(DrawContext& context) {
  if (!_sprite) return;
  if (!_quad.localValid || _quad.sprite != _sprite.get() || _quad.color != _color || _quad.flipX != _flipX ||
      _quad.flipY != _flipY)
    BuildLocalQuad();
  const Transform& node = GetTransform();
  const std::uint32_t version = node.WorldVersion();
  if (!_quad.placed || _quad.node != &node || _quad.nodeVersion != version) PlaceQuad(node, version);
  DrawSettings settings = Settings(context, _quad.position, _sprite->GetTexture().get());
  if (!settings.material) return;
  context.list.Add(_quad.vertices, kQuadIndices, settings);
}

}  // namespace engine
