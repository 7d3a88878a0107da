#pragma once
// The base of the renderer components (sprites, lines, meshes): a sorting
// order, a material (shared, or the renderer's own copy), and registration
// with the render system while enabled. A subclass adds its geometry to the
// passes in Collect; subclasses that override OnEnable or OnDisable call
// these first, unless they register with the render system in a way of
// their own (sprites keep their quads in its pool).
#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/draw_source.h"
#include "engine/render/material.h"

namespace engine {

class TypeRegistry;

class Renderer : public Component, public DrawSource {
 public:
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) {
    _sortingOrder = order;
    SettingsChanged();
  }

  // The material drawn with; null means the default material of the renderer's kind.
  const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: a copy of the shared (or default) one made
  // at the first call, so changing it changes no other renderer.
  // Throws std::runtime_error when there is no material to copy.
  Material& GetMaterial();

  // Makes the type and its fields known to scene files (render_types.cpp).
  static void Register(TypeRegistry& types);

  int DrawLayer() const override;

  // The most geometry one pass of this renderer may copy into the draw list,
  // for a renderer that draws nothing at first and more later (an effect
  // that wakes): the render system makes that room in the scene's first
  // frame. Renderers that draw alike from the first frame on leave it empty.
  struct Geometry {
    std::size_t vertices = 0, indices = 0;
  };
  virtual Geometry MostDrawnLater() const { return {}; }

  // The material to draw with now; null when neither a material nor the default shader exists.
  // Asked for every renderer every frame, so the usual answer is ready here.
  const Material* MaterialForDrawing() const {
    if (_material) return _material.get();
    const std::string_view shader = DefaultShader();
    if (_defaultMaterial && shader.data() == _defaultMaterialShader.data() &&
        shader.size() == _defaultMaterialShader.size())
      return _defaultMaterial;
    return FindDefaultMaterial(shader);
  }

 protected:
  explicit Renderer(std::string_view defaultShader) : _defaultShader(defaultShader) {}
  // A copy shares the original's material until it asks for its own.
  Renderer(const Renderer& other);

  void OnEnable() override;
  void OnDisable() override;
  // Called when the sorting order or the material drawn with changed, for
  // subclasses that keep what they submit.
  virtual void SettingsChanged() {}

  // The shader of the default material; a subclass whose geometry decides it (lit or flat) overrides this.
  virtual std::string_view DefaultShader() const { return _defaultShader; }
  // Settings for geometry whose sorting depth is measured at `at` (world).
  DrawSettings Settings(const DrawContext& context, Vector3 at, const Texture* mainTexture) const {
    return {MaterialForDrawing(), mainTexture, _sortingOrder, context.DepthOf(at)};
  }

 private:
  const Material* FindDefaultMaterial(std::string_view shader) const;

  std::string_view _defaultShader;
  std::shared_ptr<Material> _material;
  // The default material once found: it lives as long as the app's render
  // assets, so a frame need not look it up by name for every renderer.
  mutable const Material* _defaultMaterial = nullptr;
  mutable std::string_view _defaultMaterialShader;  // the shader name _defaultMaterial was found for
  bool _ownsMaterial = false;
  int _sortingOrder = 0;
};

}  // namespace engine
