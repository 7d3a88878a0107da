/*
 * Builds shaders from JSON documents and checks their sources before a backend compiles them.
 * Parse gathers two sources, a render state and default property values, and gets the source text
 * from a callback, so the same code serves the content system and plain files. Load is the plain
 * file route and puts the file's name in front of a field error. Construction and ReplaceWith both
 * take the next id from one process-wide counter.
 */
#include "engine/render/shader.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/asset_json.h"
#include "engine/render/render_assets.h"

namespace engine {

namespace {

// Incremented before use, so the first shader gets 1 and 0 is not handed out.
std::uint64_t g_nextShaderId = 0;

// A missing field gives the fallback, but a field that is present must match one of the words. A
// value that is not a string, such as 5, equals none of them and ends in the same error, which
// lists the accepted words.
template <class E>
E ReadChoice(const nlohmann::json& doc, const char* field, E fallback,
             std::initializer_list<std::pair<const char*, E>> choices) {
  if (!doc.contains(field)) return fallback;
  const auto& v = doc[field];
  for (auto& [word, value] : choices)
    if (v == word) return value;
  std::string words;
  for (auto& [word, value] : choices) words += fmt::format("{}\"{}\"", words.empty() ? "" : ", ", word);
  throw AssetFieldError(field, fmt::format("{} is not one of {}", asset_json::Shown(v), words));
}

// "_Amount": 0.5 becomes a Float held in value.x, and "_Color": [1, 1, 1, 1] a Vector. Anything
// else is refused, an array of 3 numbers included. Errors name the exact element, for example
// "properties._Color[2]".
std::vector<MaterialProperty> ReadDefaults(const nlohmann::json& doc) {
  std::vector<MaterialProperty> out;
  if (!doc.contains("properties")) return out;
  const auto& props = doc["properties"];
  if (!props.is_object()) throw AssetFieldError("properties", "expected an object of names and values");
  for (auto& [name, v] : props.items()) {
    MaterialProperty p;
    p.name = name;
    if (v.is_number()) {
      p.kind = PropertyKind::Float;
      p.value.x = asset_json::FloatOf(v, "properties." + name);
    } else if (v.is_array() && v.size() == 4 &&
               std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); })) {
      p.kind = PropertyKind::Vector;
      const std::string field = "properties." + name;
      p.value = {asset_json::FloatOf(v[0], field + "[0]"), asset_json::FloatOf(v[1], field + "[1]"),
                 asset_json::FloatOf(v[2], field + "[2]"), asset_json::FloatOf(v[3], field + "[3]")};
    } else {
      throw AssetFieldError("properties." + name, "expected a number or an array of 4 numbers, got " + asset_json::Shown(v));
    }
    out.push_back(std::move(p));
  }
  return out;
}

// The per-instance matrices are attributes the backend binds by name, so
// naming both in the vertex source is what asks for them.
bool ReadsObjectSpace(std::string_view vertexSource) {
  return vertexSource.find("_ObjectToWorld") != std::string_view::npos &&
         vertexSource.find("_NormalToWorld") != std::string_view::npos;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state,
               std::vector<MaterialProperty> defaults)
    : _name(std::move(name)),
      _vertexSource(std::move(vertexSource)),
      _fragmentSource(std::move(fragmentSource)),
      _state(state),
      _defaults(std::move(defaults)),
      _id(++g_nextShaderId) {
  // The checks read the members because the parameters have been moved from by now.
  CheckVersion(_vertexSource, _name + " (vertex)");
  CheckVersion(_fragmentSource, _name + " (fragment)");
  _takesObjectSpace = ReadsObjectSpace(_vertexSource);
}

// _name stays, as the shader goes on being known by it. The id comes from the counter and not from
// the fresh shader, so a program cached under the old id is not taken for the new one.
void Shader::ReplaceWith(const Shader& fresh) {
  _vertexSource = fresh._vertexSource;
  _fragmentSource = fresh._fragmentSource;
  _state = fresh._state;
  _defaults = fresh._defaults;
  _takesObjectSpace = fresh._takesObjectSpace;
  _id = ++g_nextShaderId;
}

void Shader::CheckVersion(std::string_view source, std::string_view where) {
  std::string_view first = source.substr(0, source.find('\n'));
  // Lets files with Windows line ends pass. Otherwise the match is exact: an empty source, a
  // leading comment or a trailing space fails.
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (first != "#version 300 es")
    throw std::invalid_argument(fmt::format("{}: the first line is \"{}\", not \"#version 300 es\"", where, first));
}

std::shared_ptr<Shader> Shader::Parse(const nlohmann::json& doc, std::string name, const SourceReader& readSource) {
  asset_json::ExpectType(doc, "Shader");
  auto source = [&](const char* field) {
    const std::string& path = asset_json::String(doc, field);
    std::string text;
    // Reading and the version check share one try, so either failure is reported on the "vertex"
    // or "fragment" field that named the file. The constructor checks again for shaders built
    // without Parse.
    try {
      text = readSource(path);
      CheckVersion(text, path);
    } catch (const std::exception& e) {
      throw AssetFieldError(field, e.what());
    }
    return text;
  };
  std::string vertex = source("vertex");
  std::string fragment = source("fragment");
  RenderState state;
  // These fallbacks repeat the defaults in RenderState; keep the two in step, or shaders from
  // files and from code will differ.
  state.blend = ReadChoice(doc, "blend", BlendMode::Alpha,
                           {{"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive}, {"off", BlendMode::Off}});
  state.cull = ReadChoice(doc, "cull", CullMode::Off,
                          {{"off", CullMode::Off}, {"back", CullMode::Back}, {"front", CullMode::Front}});
  state.depth = asset_json::Boolean(doc, "depth", false);
  state.depthWrite = asset_json::Boolean(doc, "depthWrite", true);
  return std::make_shared<Shader>(std::move(name), std::move(vertex), std::move(fragment), state, ReadDefaults(doc));
}

std::shared_ptr<Shader> Shader::Load(const std::filesystem::path& file, std::string name) {
  // Read outside the try below, so its errors do not get the file name added here.
  nlohmann::json doc = asset_json::ReadFile(file);
  auto readSource = [&](const std::string& path) {
    return asset_json::ReadText(file.parent_path() / path);
  };
  try {
    return Parse(doc, std::move(name), readSource);
  } catch (const AssetFieldError& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) { return RenderAssets::Current().FindShader(name); }

}  // namespace engine
