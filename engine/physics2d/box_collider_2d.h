#pragma once
// An axis-aligned box collider in the object's space.
#include <box2d/b2_polygon_shape.h>

#include "engine/physics2d/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 Size{1, 1};

 protected:
  const b2Shape& MakeShape(Vector2 center, Vector2 scale) override;

 private:
  b2PolygonShape _shape;
};

}  // namespace engine
