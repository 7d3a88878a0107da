#pragma once
// Draws a sprite (component) at its node: the sprite's visible pixels as one
// quad around its pivot, one world unit per `pixelsPerUnit` pixels, tinted by
// the renderer's colour, with the default shader "Sprites/Default".
//
// The renderer keeps its quad in world space and builds it again only when
// its node, sprite, colour or flips changed, so collecting a frame of
// resting sprites copies ready vertices.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class TypeRegistry;

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() : Renderer("Sprites/Default") {}
  SpriteRenderer(const SpriteRenderer&) = default;

  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  // The kept quad is built again even when the new sprite took the freed place of the one it was built from.
  void SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite != _sprite) _quad.localValid = false;
    _sprite = std::move(sprite);
  }
  Color GetColor() const { return _color; }
  void SetColor(Color c) { _color = c; }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool flip) { _flipY = flip; }

  // The quad in the node's local space: lower-left and upper-right corners.
  Vector2 LocalMin() const;
  Vector2 LocalMax() const;

  // Makes the type and its fields known to scene files (render_types.cpp).
  static void Register(TypeRegistry& types);

  void Collect(DrawContext& context) override;

 private:
  // The world-space quad and what it was built from, in two parts: the
  // corners, UVs and colour follow the sprite, colour and flips, which seldom
  // change; the positions follow the node, which moves with every awake body
  // and is placed again alone. A copy starts without either: it sits on
  // another node.
  struct WorldQuad {
    WorldQuad() = default;
    WorldQuad(const WorldQuad&) {}
    WorldQuad& operator=(const WorldQuad&) {
      localValid = placed = false;
      return *this;
    }

    std::array<Vertex, 4> vertices;
    Vector3 position;  // the node's, for the sorting depth
    Vector2 lo, hi;    // the corners in the node's space, flips applied
    const Sprite* sprite = nullptr;
    Color color;
    bool flipX = false, flipY = false;
    bool localValid = false;
    const Transform* node = nullptr;
    std::uint32_t nodeVersion = 0;
    bool placed = false;
  };
  void BuildLocalQuad();
  void PlaceQuad(const Transform& node, std::uint32_t version);

  std::shared_ptr<Sprite> _sprite;
  Color _color = Color::White();
  bool _flipX = false;
  bool _flipY = false;
  WorldQuad _quad;
};

}  // namespace engine
