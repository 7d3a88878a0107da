#version 300 es
// The main texture tinted by the vertex colour and the material's colour.
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec4 vColor;
in vec2 vTexCoord;
out vec4 fragColor;

void main() {
  fragColor = texture(_MainTex, vTexCoord) * vColor * _Color;
}
