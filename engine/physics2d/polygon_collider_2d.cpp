/*
 * Turns Points into a Box2D polygon: it checks the count, places and scales the vertices, checks
 * that they enclose an area, then fills _shape. The result refers to that member, so the next call
 * overwrites it.
 */
#include "engine/physics2d/polygon_collider_2d.h"

#include <box2d/b2_collision.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/game_object.h"

namespace engine {

const b2Shape& PolygonCollider2D::MakeShape(Vector2 center, Vector2 scale) {
  // This has to come first, because the loop below writes one entry per point into a fixed array.
  if (Points.size() < 3 || Points.size() > b2_maxPolygonVertices)
    throw std::invalid_argument("PolygonCollider2D on '" + GetGameObject().Name() + "': needs 3 to " +
                                std::to_string(b2_maxPolygonVertices) + " points, has " +
                                std::to_string(Points.size()));
  b2Vec2 vertices[b2_maxPolygonVertices];
  // Offset is added before scaling and so scales too: point 0.5, offset 1, scale 2 and centre 0
  // give 3.
  for (std::size_t i = 0; i < Points.size(); ++i)
    vertices[i] = {center.x + (Points[i].x + Offset.x) * scale.x, center.y + (Points[i].y + Offset.y) * scale.y};
  // Box2D quietly swaps a degenerate polygon for a unit box; say what is wrong instead.
  float area = 0;
  // The shoelace sum is twice the signed area: the default triangle at scale 1 gives 0.5 + 0.25 +
  // 0.25 = 1. Its sign depends on the winding, hence the fabs below.
  for (std::size_t i = 0; i < Points.size(); ++i) {
    const b2Vec2& a = vertices[i];
    const b2Vec2& b = vertices[(i + 1) % Points.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) < 1e-6f)
    throw std::invalid_argument("PolygonCollider2D on '" + GetGameObject().Name() + "': the points enclose no area");
  _shape.Set(vertices, static_cast<int>(Points.size()));
  return _shape;
}

}  // namespace engine
