#version 300 es
// Lit geometry: a mesh in its own space, placed by the drawn copy's
// matrices (one instance each), or geometry already in the world, which
// comes with identity matrices.
uniform mat4 _MatrixVP;
layout(location = 0) in vec3 _Position;
layout(location = 1) in vec4 _VertexColor;
layout(location = 2) in vec2 _TexCoord;
layout(location = 3) in vec3 _Normal;
layout(location = 4) in mat4 _ObjectToWorld;
layout(location = 8) in mat3 _NormalToWorld;  // the inverse transpose of the placement, so scaled copies shade right
out vec4 vColor;
out vec2 vTexCoord;
out vec3 vNormal;

void main() {
  gl_Position = _MatrixVP * (_ObjectToWorld * vec4(_Position, 1.0));
  vColor = _VertexColor;
  vTexCoord = _TexCoord;
  // Normalised here as well as per fragment, so each vertex weighs the same in between; a zero normal
  // (flat geometry) stays zero and gets ambient light only.
  vec3 n = _NormalToWorld * _Normal;
  float lengthSquared = dot(n, n);
  vNormal = lengthSquared > 0.0 ? n * inversesqrt(lengthSquared) : vec3(0.0);
}
