#pragma once
// A convex polygon collider of 3 to 8 points in the object's space.
#include <box2d/b2_polygon_shape.h>

#include <vector>

#include "engine/physics2d/collider_2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vector2> Points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};

 protected:
  // Throws std::invalid_argument naming the object when the points make no convex polygon.
  const b2Shape& MakeShape(Vector2 center, Vector2 scale) override;

 private:
  b2PolygonShape _shape;
};

}  // namespace engine
