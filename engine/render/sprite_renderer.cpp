/*
 * Fills the part of a pooled quad that depends on the sprite and its settings, and ties the pool
 * slot to the time the renderer is enabled. Setting changes only mark the slot stale. At
 * collection the pool calls back into BuildQuad for stale slots, then places the corners in the
 * world itself.
 */
#include "engine/render/sprite_renderer.h"

#include <utility>

#include "engine/render/render_system.h"

namespace engine {

// A rect starting at (10, 20) with pivot (8, 8) puts the origin at (18, 28); visible pixels from
// (12, 20) at 16 per unit give (-0.375, -0.5).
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

void SpriteRenderer::BuildQuad(SpriteQuad& quad) const {
  // The vertices below get empty positions, so they must be placed again even if the node is at
  // rest.
  quad.placed = false;
  quad.material = _sprite ? MaterialForDrawing() : nullptr;
  // Without a default material yet, it is looked for again next frame.
  quad.stale = _sprite && !quad.material;
  if (!quad.material) return;
  quad.texture = _sprite->GetTexture().get();
  quad.sortingOrder = SortingOrder();
  Vector2 lo = LocalMin(), hi = LocalMax();
  // Flipping mirrors the quad about the pivot, as if the node were scaled by -1.
  if (_flipX) lo.x = -std::exchange(hi.x, -lo.x);
  // The exchange keeps lo below hi: -0.25 to 0.75 becomes -0.75 to 0.25.
  if (_flipY) lo.y = -std::exchange(hi.y, -lo.y);
  Vector4 uv = _sprite->OuterUV();
  // The corners keep their order when flipped, so swapping the UVs is what mirrors the picture.
  float u0 = _flipX ? uv.z : uv.x, u1 = _flipX ? uv.x : uv.z;
  float v0 = _flipY ? uv.w : uv.y, v1 = _flipY ? uv.y : uv.w;
  const Color32 c = Color32::From(_color);
  quad.vertices = {{
      {{}, c, {u0, v0}},
      {{}, c, {u0, v1}},
      {{}, c, {u1, v1}},
      {{}, c, {u1, v0}},
  }};
  quad.lo = lo;
  quad.hi = hi;
}

void SpriteRenderer::OnEnable() { _slot.index = RenderSystem::Current().AddSprite(*this); }

void SpriteRenderer::OnDisable() {
  RenderSystem::Current().RemoveSource(*this);
  // The pool's Collect does not check a slot's owner, so an index kept after disabling could draw
  // another renderer's quad.
  _slot.index = SpritePool::kNoSlot;
}

void SpriteRenderer::SettingsChanged() {
  if (_slot.index != SpritePool::kNoSlot) RenderSystem::Current().Sprites().MarkStale(_slot.index, *this);
}

void SpriteRenderer::Collect(DrawContext& context) {
  if (_slot.index == SpritePool::kNoSlot) return;
  SpritePool& pool = RenderSystem::Current().Sprites();
  // Must come first: it refreshes the node and version cell that the pool's Collect reads.
  pool.FollowSceneTrees();
  pool.Collect(_slot.index, context);
}

}  // namespace engine
