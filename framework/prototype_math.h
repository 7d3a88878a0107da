#pragma once
// Angle helpers of the prototypes.
#include <cmath>

#include "engine/core/math/vector2.h"

namespace GameSystem {

class PrototypeMath {
 public:
  // The direction from `start` to `target` in degrees: 0 along +x, positive
  // counter-clockwise, from -180 to 180.
  static float GetAngle(engine::Vector2 start, engine::Vector2 target) {
    return std::atan2(target.y - start.y, target.x - start.x) * 57.29578f;
  }
};

}  // namespace GameSystem
