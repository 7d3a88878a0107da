#pragma once
// A directional light (component): it shines along its node's forward (+z)
// with a colour and an intensity, like the sun, so only its rotation matters.
// Lit materials see one directional light: the first enabled one. The scene's
// ambient light, which lights every face alike, is the render system's
// (RenderSystem::SetAmbientLight).
#include "engine/core/component.h"
#include "engine/core/math/color.h"

namespace engine {

class TypeRegistry;

class Light : public Component {
 public:
  Light() = default;
  Light(const Light&) = default;

  Color GetColor() const { return _color; }
  void SetColor(Color c) { _color = c; }
  float Intensity() const { return _intensity; }

  // Makes the type and its fields known to scene files (render_types.cpp).
  static void Register(TypeRegistry& types);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color _color = Color::White();
  float _intensity = 1;
};

}  // namespace engine
