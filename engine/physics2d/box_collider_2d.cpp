/*
 * Builds the Box2D box from Size and Offset, both multiplied by the given scale.
 */
#include "engine/physics2d/box_collider_2d.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMinExtent = 1e-3f;
}  // namespace

const b2Shape& BoxCollider2D::MakeShape(Vector2 center, Vector2 scale) {
  // Half extents: Size.x 2 at scale 3 gives 3; zero gives 0.001.
  float hx = std::max(kMinExtent, 0.5f * Size.x * scale.x);
  float hy = std::max(kMinExtent, 0.5f * Size.y * scale.y);
  _shape.SetAsBox(hx, hy, {center.x + Offset.x * scale.x, center.y + Offset.y * scale.y}, 0);
  return _shape;
}

}  // namespace engine
