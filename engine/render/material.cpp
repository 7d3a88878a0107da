/*
 * Keeps a material's values in one flat list looked up by name, and builds materials from parsed
 * JSON. SetShader fills the list with the shader's defaults, and setters overwrite or add entries
 * through FindOrAdd. Typed getters go through Expect, which insists on the right kind, while Find
 * merely reports whether a name is there.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/render/asset_json.h"

namespace engine {

namespace {
// Counted up before use, so the first material gets 1.
std::uint64_t g_nextMaterialId = 0;

const char* KindName(PropertyKind kind) {
  switch (kind) {
    case PropertyKind::Float: return "float";
    case PropertyKind::Vector: return "colour or vector";
    case PropertyKind::Texture: return "texture";
  }
  // Reached only by a value outside the enumerators; leaving out a default case lets the compiler
  // warn when a new kind is not handled.
  return "?";
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : _id(++g_nextMaterialId) {
  if (!shader) throw std::invalid_argument("a material needs a shader");
  SetShader(std::move(shader));
}

// The property list is copied, so setting a value on one material leaves the other alone. The
// shader and textures are held by shared pointers and stay common to both.
Material::Material(const Material& other)
    : _shader(other._shader), _properties(other._properties), _id(++g_nextMaterialId) {}

std::shared_ptr<Material> Material::Parse(const nlohmann::json& doc, const ShaderFinder& findShader,
                                          const TextureLoader& loadTexture) {
  asset_json::ExpectType(doc, "Material");
  const std::string& shaderName = asset_json::String(doc, "shader");
  std::shared_ptr<Shader> shader;
  try {
    shader = findShader(shaderName);
  } catch (const std::exception& e) {
    // Whatever the finder throws is rethrown as a field error, so the message points at the place
    // in the file. A null result is treated as a failure too.
    throw AssetFieldError("shader", e.what());
  }
  if (!shader) throw AssetFieldError("shader", "no shader '" + shaderName + "'");
  // The constructor puts in the shader's defaults first, so the file's values override them and a
  // file without properties is complete already.
  auto material = std::make_shared<Material>(std::move(shader));
  if (!doc.contains("properties")) return material;
  const auto& props = doc["properties"];
  if (!props.is_object()) throw AssetFieldError("properties", "expected an object of names and values");
  for (auto& [name, v] : props.items()) {
    const std::string field = "properties." + name;
    // The shape of the JSON value alone picks the kind: 0.5 becomes a float, [1, 0, 0, 1] a
    // vector, and an object whose single key is "asset" a texture. An array of three numbers, or
    // an object with a further key, ends in the error below.
    if (v.is_number()) {
      material->SetFloat(name, asset_json::FloatOf(v, field));
    } else if (v.is_array() && v.size() == 4 &&
               std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); })) {
      material->SetVector(name, {asset_json::FloatOf(v[0], field + "[0]"), asset_json::FloatOf(v[1], field + "[1]"),
                                 asset_json::FloatOf(v[2], field + "[2]"), asset_json::FloatOf(v[3], field + "[3]")});
    } else if (v.is_object() && v.size() == 1 && v.contains("asset") && v["asset"].is_string()) {
      try {
        material->SetTexture(name, loadTexture(v["asset"].get<std::string>()));
      } catch (const std::exception& e) {
        throw AssetFieldError(field, e.what());
      }
    } else {
      throw AssetFieldError(field,
                            "expected a number, an array of 4 numbers or {\"asset\": \"path\"}, got " + asset_json::Shown(v));
    }
  }
  return material;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  if (!shader) throw std::invalid_argument("a material needs a shader");
  _shader = std::move(shader);
  // Only names not yet in the list are added, so after a change of shader a value already set wins
  // over the new default, even when its kind differs.
  for (const MaterialProperty& d : _shader->Defaults())
    if (!Find(d.name)) _properties.push_back(d);
}

// The pointer is good until a property is added, since the list may then move.
const MaterialProperty* Material::Find(std::string_view name) const {
  for (const MaterialProperty& p : _properties)
    if (p.name == name) return &p;
  return nullptr;
}

// An existing entry takes on the new kind, so SetFloat on a texture property makes it a float and
// GetTexture on it throws from then on. Use the returned reference at once: adding another
// property may move the list.
MaterialProperty& Material::FindOrAdd(std::string_view name, PropertyKind kind) {
  for (MaterialProperty& p : _properties)
    if (p.name == name) {
      p.kind = kind;
      return p;
    }
  MaterialProperty& p = _properties.emplace_back();
  p.name = std::string(name);
  p.kind = kind;
  return p;
}

const MaterialProperty& Material::Expect(std::string_view name, PropertyKind kind) const {
  const MaterialProperty* p = Find(name);
  if (!p)
    throw std::out_of_range("material of shader '" + _shader->Name() + "' has no property '" + std::string(name) + "'");
  if (p->kind != kind)
    throw std::out_of_range("material property '" + std::string(name) + "' is a " + KindName(p->kind) + ", not a " +
                            KindName(kind));
  return *p;
}

// A colour is stored as a vector with r, g, b, a in x, y, z, w, so GetColor and GetVector can both
// read it.
void Material::SetColor(std::string_view name, Color c) {
  FindOrAdd(name, PropertyKind::Vector).value = {c.r, c.g, c.b, c.a};
}
void Material::SetFloat(std::string_view name, float v) { FindOrAdd(name, PropertyKind::Float).value = {v, 0, 0, 0}; }
void Material::SetVector(std::string_view name, Vector4 v) { FindOrAdd(name, PropertyKind::Vector).value = v; }
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  FindOrAdd(name, PropertyKind::Texture).texture = std::move(texture);
}

Color Material::GetColor(std::string_view name) const {
  Vector4 v = Expect(name, PropertyKind::Vector).value;
  return {v.x, v.y, v.z, v.w};
}
float Material::GetFloat(std::string_view name) const { return Expect(name, PropertyKind::Float).value.x; }
Vector4 Material::GetVector(std::string_view name) const { return Expect(name, PropertyKind::Vector).value; }
// The reference points into the property list; copy the pointer if it has to outlive a later added
// property.
const std::shared_ptr<Texture>& Material::GetTexture(std::string_view name) const {
  return Expect(name, PropertyKind::Texture).texture;
}

// Unlike GetTexture this does not throw: a missing property and one of another kind both give
// null. The material keeps the ownership.
Texture* Material::MainTexture() const {
  const MaterialProperty* p = Find("_MainTex");
  return p && p->kind == PropertyKind::Texture ? p->texture.get() : nullptr;
}

}  // namespace engine
