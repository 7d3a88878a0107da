#pragma once
// The vertices draws use. Vertex (position, colour, one UV set) is what the
// 2D renderers and the UI submit; the GL backend feeds it to shaders at
// attribute locations 0, 1 and 2. LitVertex adds a world-space normal at
// location 3 for the lit 3D path; it lives in a stream of its own so the 2D
// path keeps its small vertex.
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/render/color32.h"

namespace engine {

struct Vertex {
  Vector3 position;
  Color32 color = Color32::White();
  Vector2 uv;
};

struct LitVertex {
  Vector3 position;
  Color32 color = Color32::White();
  Vector2 uv;
  Vector3 normal;
};

}  // namespace engine
