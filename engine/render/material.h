#pragma once
// A material: a shader and the values of its named properties (colours and
// vectors, floats, textures), starting from the shader's defaults. Renderers
// share materials through std::shared_ptr; a renderer that changes its own
// copy gets one with the copy constructor.
//
// Material files (any path, "<name>.material.json"):
//   {"type": "Material", "shader": "UI/Default",
//    "properties": {"_Color": [1, 0, 0, 1], "_Amount": 0.5, "_MainTex": {"asset": "sprites/ball.png"}}}
// Textures are paths below the assets root.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/render/material_property.h"
#include "engine/render/shader.h"

namespace engine {

class Material {
 public:
  // Throws std::invalid_argument when there is no shader.
  explicit Material(std::shared_ptr<Shader> shader);
  // A copy with the same shader and values, and an identity of its own.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  using ShaderFinder = std::function<std::shared_ptr<Shader>(const std::string& name)>;
  using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& path)>;
  // A material from a material file's contents. Throws AssetFieldError naming the field.
  static std::shared_ptr<Material> Parse(const nlohmann::json& doc, const ShaderFinder& findShader,
                                         const TextureLoader& loadTexture);

  const std::shared_ptr<Shader>& GetShader() const { return _shader; }
  // Keeps every value set so far and adds the new shader's defaults that are missing.
  void SetShader(std::shared_ptr<Shader> shader);

  // Setting a property that exists does not allocate, so per-frame changes are cheap.
  void SetColor(std::string_view name, Color c);
  void SetFloat(std::string_view name, float v);
  void SetVector(std::string_view name, Vector4 v);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  // The getters throw std::out_of_range naming the property when it is missing or of another kind.
  Color GetColor(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  Vector4 GetVector(std::string_view name) const;
  const std::shared_ptr<Texture>& GetTexture(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }

  // "_Color" and "_MainTex", the two properties most shaders have.
  Color GetMainColor() const { return HasProperty("_Color") ? GetColor("_Color") : Color::White(); }
  void SetMainColor(Color c) { SetColor("_Color", c); }
  // Null when the material has no main texture.
  Texture* MainTexture() const;
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

  const std::vector<MaterialProperty>& Properties() const { return _properties; }
  std::uint64_t Id() const { return _id; }

 private:
  const MaterialProperty* Find(std::string_view name) const;
  MaterialProperty& FindOrAdd(std::string_view name, PropertyKind kind);
  const MaterialProperty& Expect(std::string_view name, PropertyKind kind) const;

  std::shared_ptr<Shader> _shader;
  std::vector<MaterialProperty> _properties;
  std::uint64_t _id;
};

}  // namespace engine
