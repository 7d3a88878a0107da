#pragma once
// The render module's lookups by name, over the app's content cache: shaders
// by name from assets/shaders ("UI/Default" is shaders/UI/Default.shader.json),
// sprites by name from assets/sprites, textures by path, and one default
// material per shader for renderers that set none. On first use it registers
// the render asset kinds with the app's content types (render_types.h).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {

class Context;

class RenderAssets : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::RenderAssets;

  // The current app's service, added to it on first use.
  static RenderAssets& Current();
  static std::unique_ptr<RenderAssets> Create(Context& app);

  // Null when there is no such shader. A shader file that cannot be used is
  // logged as an error naming the file, once, and gives null.
  std::shared_ptr<Shader> FindShader(std::string_view name);
  // sprites/<name>.sprite.json. Throws (ContentError, AssetPathError) naming the file and what is wrong.
  std::shared_ptr<Sprite> LoadSprite(std::string_view name);
  // A PNG file by its path below the assets root. Throws like LoadSprite.
  std::shared_ptr<Texture> LoadTexture(std::string_view path);

  // One material per shader name, shared by every renderer that sets none of
  // its own (sharing keeps their draws in one batch). Null, logged once, when
  // the shader is missing.
  const Material* DefaultMaterial(std::string_view shaderName);

  // Reads every shader looked up so far again from its files, into the same
  // objects (materials keep theirs), once content has forgotten what it
  // loaded. A shader that no longer loads keeps its old sources; the first
  // such error is returned ("file: ... what is wrong"), empty when all loaded.
  std::string ReloadShaders();

 private:
  // A handful of entries, looked up every frame by name: vectors keep that allocation-free.
  std::vector<std::pair<std::string, std::shared_ptr<Shader>>> _shaders;
  std::vector<std::pair<std::string, std::shared_ptr<Material>>> _defaultMaterials;
};

}  // namespace engine
