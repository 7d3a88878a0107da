/*
 * Turns names into asset paths, loads them through the current content cache and checks that the
 * result has the wanted type. Shader and default material lookups scan lists that keep failures as
 * null entries, so a name that failed is not tried again. Default materials are built on the
 * shader objects found here, and a reload overwrites those objects in place, so both lists stay
 * valid.
 */
#include "engine/render/render_assets.h"

#include <filesystem>
#include <stdexcept>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/render/render_types.h"

namespace engine {

namespace {

template <class T>
std::shared_ptr<T> LoadAs(const std::string& path, const char* kind) {
  std::shared_ptr<T> asset = Content::Current().Load(path).As<T>();
  if (!asset) throw AssetPathError("'" + path + "' is not a " + kind);
  return asset;
}

}  // namespace

std::unique_ptr<RenderAssets> RenderAssets::Create(Context& app) {
  RegisterRenderTypes(app.Get<Content>().Types());
  return std::make_unique<RenderAssets>();
}

RenderAssets& RenderAssets::Current() { return Context::Current().Get<RenderAssets>(); }

std::shared_ptr<Shader> RenderAssets::FindShader(std::string_view name) {
  for (auto& [known, shader] : _shaders)
    if (known == name) return shader;
  // Misses are remembered too: code that looks a shader up every frame must not read the disk every frame.
  std::shared_ptr<Shader> shader;
  Content& content = Content::Current();
  try {
    std::string path = content.Resolve("shaders/" + std::string(name) + ".shader.json");
    std::error_code ec;
    // With an error code the check answers false for a missing file instead of throwing, so an
    // absent shader gives null unlogged here, while a broken one reaches the catch.
    if (std::filesystem::is_regular_file(content.Root() / path, ec)) shader = LoadAs<Shader>(path, "shader");
  } catch (const std::exception& e) {
    Log::Error("shader '{}': {}", name, e.what());
  }
  _shaders.emplace_back(std::string(name), shader);
  return shader;
}

std::string RenderAssets::ReloadShaders() {
  std::string firstError;
  for (auto& [name, shader] : _shaders) {
    if (!shader) continue;
    try {
      // Getting the held pointer back means content still had it cached, and nothing is copied.
      std::shared_ptr<Shader> fresh = LoadAs<Shader>("shaders/" + name + ".shader.json", "shader");
      // Copied, not moved: content keeps the fresh one for later loads of the same file.
      if (fresh != shader) shader->ReplaceWith(*fresh);
    } catch (const std::exception& e) {
      // Later messages are dropped, but the loop goes on so the remaining shaders still reload.
      if (firstError.empty()) firstError = e.what();
    }
  }
  return firstError;
}

std::shared_ptr<Sprite> RenderAssets::LoadSprite(std::string_view name) {
  return LoadAs<Sprite>("sprites/" + std::string(name) + ".sprite.json", "sprite");
}

std::shared_ptr<Texture> RenderAssets::LoadTexture(std::string_view path) {
  return LoadAs<Texture>(std::string(path), "texture");
}

const Material* RenderAssets::DefaultMaterial(std::string_view shaderName) {
  for (auto& [name, material] : _defaultMaterials)
    if (name == shaderName) return material.get();
  std::shared_ptr<Shader> shader = FindShader(shaderName);
  if (!shader) Log::Error("no shader '{}' for the default material", shaderName);
  auto material = shader ? std::make_shared<Material>(shader) : nullptr;
  // A null is stored too, so the error above is logged once per name.
  _defaultMaterials.emplace_back(std::string(shaderName), material);
  return material.get();
}

}  // namespace engine
