#version 300 es
// Lit geometry arrives in world space with world-space normals.
uniform mat4 _MatrixVP;
layout(location = 0) in vec3 _Position;
layout(location = 1) in vec4 _VertexColor;
layout(location = 2) in vec2 _TexCoord;
layout(location = 3) in vec3 _Normal;
out vec4 vColor;
out vec2 vTexCoord;
out vec3 vNormal;

void main() {
  gl_Position = _MatrixVP * vec4(_Position, 1.0);
  vColor = _VertexColor;
  vTexCoord = _TexCoord;
  vNormal = _Normal;
}
