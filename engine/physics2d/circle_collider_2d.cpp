#include "engine/physics2d/circle_collider_2d.h"

#include <algorithm>

namespace engine {

namespace {
// Box2D needs some extent; a collider scaled to nothing keeps a speck of one.
constexpr float kMinExtent = 1e-3f;
}  // namespace

const b2Shape& CircleCollider2D::MakeShape(Vector2 center, Vector2 scale) {
  _shape.m_p = {center.x + Offset.x * scale.x, center.y + Offset.y * scale.y};
  _shape.m_radius = std::max(kMinExtent, Radius * std::max(scale.x, scale.y));
  return _shape;
}

}  // namespace engine
