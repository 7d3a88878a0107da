#pragma once
// One collider touched by a 2D ray.
#include "engine/core/math/vector2.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;  // where the ray enters it (the origin when it starts inside)
  Vector2 normal;
  float distance = 0;  // from the origin
};

}  // namespace engine
