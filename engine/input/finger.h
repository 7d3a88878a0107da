#pragma once
// One touch: where it started and where it is, in screen pixels with the
// origin at the lower-left.
#include "engine/core/math/vector2.h"

namespace engine {

struct Finger {
  int Index = 0;
  Vector2 StartScreenPosition;
  Vector2 LastScreenPosition;  // where it was in the previous frame
  Vector2 ScreenPosition;
  float Age = 0;    // seconds since it went down
  bool Up = false;  // true in the frame it lifts

  Vector2 ScreenDelta() const { return ScreenPosition - LastScreenPosition; }
};

}  // namespace engine
