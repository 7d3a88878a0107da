/*
 * Connects the render module's asset files and components to the content system.
 * RegisterRenderTypes is the way in: it ties file endings to loaders and runs the Register method
 * of the component types. The JSON loaders parse their document first, then call the asset's own
 * Parse with callbacks that fetch textures, shaders or source text through the same Content. A
 * field error raised on that path leaves as a ContentError naming the file being read.
 */
#include "engine/render/render_types.h"

#include <string>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/read_context.h"
#include "engine/content/type_registry.h"
#include "engine/render/asset_field_error.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// "sprites/ui/button.sprite.json" -> "sprites/ui/"
std::string FolderOf(const std::string& file) { return file.substr(0, file.rfind('/') + 1); }

// "sprites/ui/button.sprite.json" with ".sprite.json" gives "button": the 18 characters after the
// last slash lose the final 12. The ending is cut by length and not compared, so the extension
// passed must be the one the file really has. A path without a slash works too, since npos + 1 is
// 0.
std::string StemOf(const std::string& file, std::string_view extension) {
  std::string name = file.substr(file.rfind('/') + 1);
  return name.substr(0, name.size() - extension.size());
}

// An asset of another kind comes back from As as an empty pointer and is turned into an exception
// here, so callers can use the result without a null test. When this runs inside Sprite::Parse,
// the message ends up on the "texture" field.
template <class T>
std::shared_ptr<T> LoadAs(Content& content, const std::string& path, const char* kind) {
  std::shared_ptr<T> asset = content.Load(path).As<T>();
  if (!asset) throw std::runtime_error("'" + path + "' is not a " + kind);
  return asset;
}

// Runs a parser and locates its AssetFieldError at the file being read.
template <class Parse>
auto Located(ReadContext& file, Parse parse) {
  try {
    return parse();
  } catch (const AssetFieldError& e) {
    // Only AssetFieldError is translated; other exceptions pass through as they are.
    throw ContentError(file.File(), ContentError::kWholeFile, e.Field(), e.Problem());
  }
}

std::shared_ptr<Sprite> LoadSprite(ReadContext& file) {
  nlohmann::json doc = file.ParseFile();
  Content& content = file.GetContent();
  const std::string folder = FolderOf(file.File());
  return Located(file, [&] {
    // The texture path is relative to the sprite file: in "sprites/ui/", the name "button.png" is
    // resolved as "sprites/ui/button.png".
    return Sprite::Parse(doc, StemOf(file.File(), ".sprite.json"), [&](const std::string& path) {
      return LoadAs<Texture>(content, content.Resolve(folder + path), "texture");
    });
  });
}

std::shared_ptr<Shader> LoadShader(ReadContext& file) {
  nlohmann::json doc = file.ParseFile();
  Content& content = file.GetContent();
  // "shaders/UI/Default.shader.json" becomes "UI/Default". Subfolders stay in the name, unlike for
  // sprites, because LoadMaterial builds the path back from it by adding the same prefix and
  // ending.
  std::string name = file.File().substr(0, file.File().size() - std::string_view(".shader.json").size());
  if (name.starts_with("shaders/")) name.erase(0, std::string_view("shaders/").size());
  const std::string folder = FolderOf(file.File());
  return Located(file, [&] {
    return Shader::Parse(doc, name, [&](const std::string& path) {
      // Source text is read through the content system too, while Shader::Load reads it straight
      // from disk.
      ReadContext source(content, content.Resolve(folder + path));
      return source.ReadText();
    });
  });
}

// A material names its shader by shader name, but its textures by a path that goes to Load as
// written, without the material's own folder in front as a sprite would have it.
std::shared_ptr<Material> LoadMaterial(ReadContext& file) {
  nlohmann::json doc = file.ParseFile();
  Content& content = file.GetContent();
  return Located(file, [&] {
    return Material::Parse(
        doc,
        [&](const std::string& name) { return LoadAs<Shader>(content, "shaders/" + name + ".shader.json", "shader"); },
        [&](const std::string& path) { return LoadAs<Texture>(content, path, "texture"); });
  });
}

}  // namespace

// The strings are the names used in files and the members can differ from them, as "nearClipPlane"
// and _near do. Renaming a member is harmless to files; changing a string is not.
void Camera::Register(TypeRegistry& types) {
  types.Enum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor},
                                                    {"Depth", CameraClearFlags::Depth},
                                                    {"Nothing", CameraClearFlags::Nothing}});
  types.Component<Camera>("Camera")
      .Field("orthographic", &Camera::_orthographic)
      .Field("orthographicSize", &Camera::_orthographicSize)
      .Field("fieldOfView", &Camera::_fieldOfView)
      .Field("keptFrameAspect", &Camera::_keptFrameAspect)
      .Field("nearClipPlane", &Camera::_near)
      .Field("farClipPlane", &Camera::_far)
      .Field("backgroundColor", &Camera::_background)
      .Field("clearFlags", &Camera::_clearFlags)
      .Field("depth", &Camera::_depth)
      .Field("cullingMask", &Camera::_cullingMask)
      .Field("rect", &Camera::_rect);
}

void Renderer::Register(TypeRegistry& types) {
  // The fields are bound to the members and not to the setters, so a write through them does not
  // by itself call SettingsChanged.
  types.Component<Renderer>("Renderer")
      .Field("sortingOrder", &Renderer::_sortingOrder)
      .Field("material", &Renderer::_material);
}

// sortingOrder and material come in through Base, so a renderer type lists only the fields it
// adds.
void SpriteRenderer::Register(TypeRegistry& types) {
  types.Component<SpriteRenderer>("SpriteRenderer")
      .Base<Renderer>()
      .Field("sprite", &SpriteRenderer::_sprite)
      .Field("color", &SpriteRenderer::_color)
      .Field("flipX", &SpriteRenderer::_flipX)
      .Field("flipY", &SpriteRenderer::_flipY);
}

void LineRenderer::Register(TypeRegistry& types) {
  types.Component<LineRenderer>("LineRenderer")
      .Base<Renderer>()
      .Field("positions", &LineRenderer::_positions)
      .Field("startWidth", &LineRenderer::_startWidth)
      .Field("endWidth", &LineRenderer::_endWidth)
      .Field("startColor", &LineRenderer::_startColor)
      .Field("endColor", &LineRenderer::_endColor)
      .Field("useWorldSpace", &LineRenderer::_useWorldSpace)
      .Field("loop", &LineRenderer::_loop);
}

void MeshRenderer::Register(TypeRegistry& types) {
  types.Enum<PrimitiveType>("PrimitiveType", {{"None", PrimitiveType::None},
                                              {"Cube", PrimitiveType::Cube},
                                              {"Sphere", PrimitiveType::Sphere},
                                              {"Capsule", PrimitiveType::Capsule},
                                              {"Cylinder", PrimitiveType::Cylinder},
                                              {"Plane", PrimitiveType::Plane}});
  types.Component<MeshRenderer>("MeshRenderer")
      .Base<Renderer>()
      .Field("primitive", &MeshRenderer::_primitive)
      .Field("segments", &MeshRenderer::_segments)
      .Range(0, 256);  // 0: the shape's own; the scenes take up to 16 around
}

void Light::Register(TypeRegistry& types) {
  types.Component<Light>("Light").Field("color", &Light::_color).Field("intensity", &Light::_intensity);
}

void RegisterRenderTypes(TypeRegistry& types) {
  // The function's own address serves as the key that tells whether this registry has been through
  // here before.
  if (!types.FirstRegistration(&RegisterRenderTypes)) return;
  // A PNG is opened by its file path, whereas the JSON kinds read their text through the
  // ReadContext.
  types.AssetKind(".png", [](ReadContext& file) { return Texture::LoadPng(file.FilePath()); });
  types.AssetKind(".sprite.json", &LoadSprite);
  types.AssetKind(".shader.json", &LoadShader);
  types.AssetKind(".material.json", &LoadMaterial);
  Camera::Register(types);
  // Renderer goes before the three types that name it as their Base.
  Renderer::Register(types);
  SpriteRenderer::Register(types);
  LineRenderer::Register(types);
  MeshRenderer::Register(types);
  Light::Register(types);
}

}  // namespace engine
