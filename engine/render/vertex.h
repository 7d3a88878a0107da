#pragma once
// The vertex every draw uses: position, colour and one UV set. The GL
// backend feeds them to shaders at attribute locations 0, 1 and 2.
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/render/color32.h"

namespace engine {

struct Vertex {
  Vector3 position;
  Color32 color = Color32::White();
  Vector2 uv;
};

}  // namespace engine
