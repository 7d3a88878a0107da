#pragma once
// A half-line: an origin and a unit direction, e.g. a screen point's line of sight.
#include "engine/core/math/vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length

  constexpr Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
