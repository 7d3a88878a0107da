#pragma once
// A shader: GLSL ES 3.00 vertex and fragment sources, the fixed-function
// state it draws with (blending, culling, depth) and defaults for its
// properties. Shaders are assets found by name: Shader::Find("UI/Default")
// reads assets/shaders/UI/Default.shader.json,
//   {"type": "Shader", "vertex": "../Common/textured.vert", "fragment": "../Common/textured.frag",
//    "blend": "alpha" | "additive" | "off", "cull": "off" | "back" | "front", "depth": false, "depthWrite": true,
//    "properties": {"_Color": [1, 1, 1, 1], "_Amount": 0.5}}
// with source paths relative to the file.
//
// What the engine hands every shader: the attributes _Position (vec3,
// location 0), _VertexColor (vec4, location 1) and _TexCoord (vec2,
// location 2); the uniform mat4 _MatrixVP
// (world, or screen pixels for overlays, to clip space); the main texture in
// sampler2D _MainTex; material properties in uniforms of the same names.
// Unset samplers read white; other properties the material lacks read 0.
// Lit shaders also get _Normal (vec3, location 3), and may take meshes in
// their own space: a vertex shader that declares _ObjectToWorld (mat4,
// locations 4 to 7) and _NormalToWorld (mat3, locations 8 to 10) is handed
// each mesh's buffers as uploaded once, with the drawn copy's matrices per
// instance; geometry already in the world comes with identity matrices.
//
// Every source must start with the line "#version 300 es": GL contexts
// asked for ES 3.0 often come up as 3.2 and would accept newer shaders that
// phones reject.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material_property.h"

namespace engine {

enum class BlendMode { Off, Alpha, Additive };
enum class CullMode { Off, Back, Front };

struct RenderState {
  BlendMode blend = BlendMode::Alpha;
  CullMode cull = CullMode::Off;
  bool depth = false;      // depth test (less or equal) and, with depthWrite, depth write
  bool depthWrite = true;  // off for see-through draws that others must not hide behind
  bool operator==(const RenderState&) const = default;
};

class Shader {
 public:
  // Throws std::invalid_argument when a source does not start with "#version 300 es".
  Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state = {},
         std::vector<MaterialProperty> defaults = {});

  // The shader of that name under assets/shaders, loaded once per app; null
  // when there is none. A shader file that exists but is broken is logged as
  // an error naming the file, and null is returned.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Reads a shader file. Throws std::runtime_error naming the file and what is wrong.
  static std::shared_ptr<Shader> Load(const std::filesystem::path& file, std::string name);
  // The text of a source file named in a shader file, by the path as written (relative to the file).
  using SourceReader = std::function<std::string(const std::string& path)>;
  // A shader from a shader file's contents. Throws AssetFieldError naming the field.
  static std::shared_ptr<Shader> Parse(const nlohmann::json& doc, std::string name, const SourceReader& readSource);
  // Throws std::invalid_argument naming `where` when `source` does not start with "#version 300 es".
  static void CheckVersion(std::string_view source, std::string_view where);

  const std::string& Name() const { return _name; }
  const std::string& VertexSource() const { return _vertexSource; }
  const std::string& FragmentSource() const { return _fragmentSource; }
  const RenderState& State() const { return _state; }
  const std::vector<MaterialProperty>& Defaults() const { return _defaults; }
  // Whether the vertex shader places meshes itself, from _ObjectToWorld and _NormalToWorld (see above).
  bool TakesObjectSpace() const { return _takesObjectSpace; }
  // Unique for the process; backends key their compiled programs on it.
  std::uint64_t Id() const { return _id; }
  // Takes the sources, state and defaults of `fresh` (the same shader read
  // again) and a new id, so every material that holds this shader draws with
  // the new program from the next frame: the live reload of shader files.
  void ReplaceWith(const Shader& fresh);

 private:
  std::string _name;
  std::string _vertexSource;
  std::string _fragmentSource;
  RenderState _state;
  std::vector<MaterialProperty> _defaults;
  bool _takesObjectSpace = false;
  std::uint64_t _id;
};

}  // namespace engine
