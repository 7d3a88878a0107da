#pragma once
// Registers the render module with the content system: the asset kinds
// ".png" (Texture), ".sprite.json" (Sprite), ".shader.json" (Shader) and
// ".material.json" (Material), and the components Camera, Renderer,
// SpriteRenderer, LineRenderer, MeshRenderer and Light with their file fields.
// Calling it again on the same registry does nothing; the render assets
// service calls it on first use, so lookups work without the app's help.
namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& types);

}  // namespace engine
