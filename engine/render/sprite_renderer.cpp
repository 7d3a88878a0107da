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
  // A node's matrix has no projection (its last row is 0 0 0 1) and the
  // corners lie at z = 0, so each world coordinate is two products and the
  // origin, summed as MultiplyPoint sums them; the products are shared
  // between corners, and a node in the plane leaves every corner at its
  // origin's depth. Read into locals first: the vertices written below could
  // otherwise be the matrix for all the compiler knows.
  const float* m = node.LocalToWorldMatrix().m;
  const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6];
  const Vector3 origin{m[12], m[13], m[14]};
  const Vector2 lo = _quad.lo, hi = _quad.hi;
  const float xLoX = m0 * lo.x, xHiX = m0 * hi.x, xLoY = m1 * lo.x, xHiY = m1 * hi.x;
  const float yLoX = m4 * lo.y, yHiX = m4 * hi.y, yLoY = m5 * lo.y, yHiY = m5 * hi.y;
  float z[4] = {origin.z, origin.z, origin.z, origin.z};
  if (m2 != 0 || m6 != 0) {
    const float xLoZ = m2 * lo.x, xHiZ = m2 * hi.x, yLoZ = m6 * lo.y, yHiZ = m6 * hi.y;
    z[0] = (xLoZ + yLoZ) + origin.z;
    z[1] = (xLoZ + yHiZ) + origin.z;
    z[2] = (xHiZ + yHiZ) + origin.z;
    z[3] = (xHiZ + yLoZ) + origin.z;
  }
  std::array<Vertex, 4>& v = _quad.vertices;
  v[0].position = {(xLoX + yLoX) + origin.x, (xLoY + yLoY) + origin.y, z[0]};
  v[1].position = {(xLoX + yHiX) + origin.x, (xLoY + yHiY) + origin.y, z[1]};
  v[2].position = {(xHiX + yHiX) + origin.x, (xHiY + yHiY) + origin.y, z[2]};
  v[3].position = {(xHiX + yLoX) + origin.x, (xHiY + yLoY) + origin.y, z[3]};
  _quad.position = origin;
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
