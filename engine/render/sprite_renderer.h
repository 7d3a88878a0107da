#pragma once
// Draws a sprite (component) at its node: the sprite's visible pixels as one
// quad around its pivot, one world unit per `pixelsPerUnit` pixels, tinted by
// the renderer's colour, with the default shader "Sprites/Default".
//
// While enabled, the renderer's quad lives in the render system's sprite
// pool, kept in world space: the renderer marks it stale when its sprite,
// colour, flips, material or sorting order change, and the pool places it
// again when the node moves.
#include <cstdint>
#include <memory>

#include "engine/core/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_pool.h"

namespace engine {

class TypeRegistry;

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer("Sprites/Default") {}
  SpriteRenderer(const SpriteRenderer&) = default;

  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) {
    _sprite = std::move(sprite);
    SettingsChanged();
  }
  Color GetColor() const { return _color; }
  void SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    SettingsChanged();
  }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip) {
    _flipX = flip;
    SettingsChanged();
  }
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool flip) {
    _flipY = flip;
    SettingsChanged();
  }

  // The quad in the node's local space: lower-left and upper-right corners.
  Vector2 LocalMin() const;
  Vector2 LocalMax() const;

  // Makes the type and its fields known to scene files (render_types.cpp).
  static void Register(TypeRegistry& types);

  void Collect(DrawContext& context) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void SettingsChanged() override;

 private:
  friend class SpritePool;
  // Builds what of the quad follows this renderer and its sprite: the corners
  // in the node's space, the UVs, the colour and the draw settings. The pool
  // places the corners.
  void BuildQuad(SpriteQuad& quad) const;

  // The slot held in the pool while enabled. A copy holds none: it is
  // enabled on its own.
  struct PoolSlot {
    PoolSlot() = default;
    PoolSlot(const PoolSlot&) {}
    PoolSlot& operator=(const PoolSlot&) { return *this; }
    std::uint32_t index = SpritePool::kNoSlot;
  };

  std::shared_ptr<Sprite> _sprite;
  Color _color = Color::White();
  bool _flipX = false;
  bool _flipY = false;
  PoolSlot _slot;
};

}  // namespace engine
