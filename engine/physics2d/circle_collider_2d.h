#pragma once
// A circle collider; its radius scales with the larger of the world x and y scales.
#include <box2d/b2_circle_shape.h>

#include "engine/physics2d/collider_2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float Radius = 0.5f;

 protected:
  const b2Shape& MakeShape(Vector2 center, Vector2 scale) override;

 private:
  b2CircleShape _shape;
};

}  // namespace engine
