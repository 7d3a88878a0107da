#version 300 es
// Positions arrive in the pass's space (world, or screen pixels for overlays).
uniform mat4 _MatrixVP;
layout(location = 0) in vec3 _Position;
layout(location = 1) in vec4 _VertexColor;
layout(location = 2) in vec2 _TexCoord;
out vec4 vColor;
out vec2 vTexCoord;

void main() {
  gl_Position = _MatrixVP * vec4(_Position, 1.0);
  vColor = _VertexColor;
  vTexCoord = _TexCoord;
}
