#version 300 es
// One directional light (diffuse, Lambert) plus ambient, over the main
// texture tinted by the vertex colour and the material's colour.
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec3 _LightDirection;  // the way the light travels
uniform vec4 _LightColor;
uniform vec4 _AmbientColor;
in vec4 vColor;
in vec2 vTexCoord;
in vec3 vNormal;
out vec4 fragColor;

void main() {
  vec4 albedo = texture(_MainTex, vTexCoord) * vColor * _Color;
  // A zero normal (flat geometry) gets ambient light only.
  float lengthSquared = dot(vNormal, vNormal);
  vec3 n = lengthSquared > 0.0 ? vNormal * inversesqrt(lengthSquared) : vec3(0.0);
  float diffuse = max(dot(n, -_LightDirection), 0.0);
  vec3 light = _AmbientColor.rgb + _LightColor.rgb * diffuse;
  fragColor = vec4(albedo.rgb * light, albedo.a);
}
