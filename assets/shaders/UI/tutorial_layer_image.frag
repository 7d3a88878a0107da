#version 300 es
// The tutorial guard layer: _Color over the screen, except where the target
// shows through. Around the hole the vertices carry alpha 0, so the layer
// paints _Color there; inside it they carry alpha 1 and the target's sprite
// UVs, so wherever that sprite is opaque the layer clears and the target's
// own pixels (its tint and caption included) show, and where the sprite is
// transparent (a rounded corner) the layer paints again.
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec4 vColor;
in vec2 vTexCoord;
out vec4 fragColor;

void main() {
  float through = vColor.a * texture(_MainTex, vTexCoord).a;
  fragColor = vec4(_Color.rgb, _Color.a * (1.0 - through));
}
