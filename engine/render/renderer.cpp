/*
 * Settles which material a renderer draws with and keeps it listed with the render system between
 * OnEnable and OnDisable. An assigned material wins over the default one, and GetMaterial replaces
 * either with a private copy.
 */
#include "engine/render/renderer.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"

namespace engine {

// _ownsMaterial is left out and so starts false: the copy points at the original's material, and
// its first GetMaterial must clone that instead of editing it.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      DrawSource(other),
      _defaultShader(other._defaultShader),
      _material(other._material),
      _sortingOrder(other._sortingOrder) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _material = std::move(material);
  // Makes the next GetMaterial copy again, so it does not change a material that others hold.
  _ownsMaterial = false;
  SettingsChanged();
}

Material& Renderer::GetMaterial() {
  if (!_ownsMaterial) {
    const Material* source = MaterialForDrawing();
    if (!source)
      throw std::runtime_error(GetGameObject().Name() + ": " + TypeName() + " has no material and no shader '" +
                               std::string(DefaultShader()) + "' to make one");
    _material = std::make_shared<Material>(*source);
    _ownsMaterial = true;
    SettingsChanged();
  }
  return *_material;
}

int Renderer::DrawLayer() const { return GetGameObject().Layer(); }

void Renderer::OnEnable() { RenderSystem::Current().AddSource(*this, DrawSpace::World); }
void Renderer::OnDisable() { RenderSystem::Current().RemoveSource(*this); }

const Material* Renderer::FindDefaultMaterial(std::string_view shader) const {
  // Looked up again only when the shader a renderer defaults to changes (a mesh gaining normals turns lit).
  if (!_defaultMaterial || shader != _defaultMaterialShader)
    _defaultMaterial = RenderAssets::Current().DefaultMaterial(shader);
  // Stored even when the lookup gave null; the null pointer alone makes the next call search
  // again.
  _defaultMaterialShader = shader;
  return _defaultMaterial;
}

}  // namespace engine
