#pragma once
// The base of everything a canvas draws (images, texts): a colour, whether
// touches can hit it, a material and main texture, and a mesh that the
// graphic describes through a vertex helper. Changes only mark the graphic
// dirty; the canvas update rebuilds the dirty meshes (OnPopulateMesh), then
// the dirty materials (UpdateMaterial), then draws. A graphic lives on an
// object whose node is a RectTransform below a Canvas; its mesh is in the
// node's own space, around the pivot.
//
// Subclasses override OnPopulateMesh to shape the mesh, UpdateMaterial to
// set up the canvas renderer's materials themselves, and
// IsRaycastLocationValid to turn down screen points (a hole that lets
// touches through, say).
#include <cstdint>
#include <memory>

#include "engine/core/math/color.h"
#include "engine/core/math/rect.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_helper.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Canvas;
class RectTransform;
class TypeRegistry;

class Graphic : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  // The shader of graphics that set no material of their own.
  static constexpr const char* kDefaultShader = "UI/Default";

  Color GetColor() const { return _color; }
  void SetColor(Color color);
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on);

  // The material slot: null until one is set; the graphic then draws with the default UI material.
  const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material);
  // The slot's material, or the default UI material (null when its shader is missing).
  const Material* GetMaterial() const;
  virtual const Material* MaterialForRendering() const { return GetMaterial(); }
  // The texture drawn in place of the material's main texture; null for plain white.
  virtual const Texture* MainTexture() const { return nullptr; }

  // The node as a rectangle; null when the object was given a plain Transform.
  RectTransform* GetRectTransform() const;
  // The nearest canvas at or above this object, or null.
  Canvas* GetCanvas() const;
  CanvasRenderer& GetCanvasRenderer() { return _canvasRenderer; }
  const CanvasRenderer& GetCanvasRenderer() const { return _canvasRenderer; }

  void SetVerticesDirty() { _verticesDirty = true; }
  void SetMaterialDirty() { _materialDirty = true; }
  // Mesh and material; layout is recomputed by every canvas update anyway.
  void SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
  }
  bool VerticesDirty() const { return _verticesDirty; }
  bool MaterialDirty() const { return _materialDirty; }
  // How many times canvas updates have rebuilt the mesh: a steady frame adds none.
  std::uint64_t MeshRebuildCount() const { return _meshRebuilds; }

  // The product of the canvas groups' alphas above the graphic, as of the last canvas update.
  float InheritedAlpha() const { return _inheritedAlpha; }

  // True for every point; subclasses narrow it.
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) override;
  // Whether a point inside the rectangle hits the graphic: every raycast
  // filter from this object up to the root accepts it (canvas groups by
  // their blocksRaycasts, up to one that ignores its parent groups).
  bool Raycast(Vector2 screenPoint, const Camera* eventCamera);

  static void Register(TypeRegistry& types);

 protected:
  // Made with room for the one material a graphic draws with, so that its
  // first material update, which may come in play (a message shown), allocates nothing.
  Graphic() : UIBehaviour(UIKind::Graphic) { _canvasRenderer.ReserveMaterials(1); }
  Graphic(const Graphic& other);

  // Fills the cleared vertex helper; the base draws the rectangle in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // Whether the mesh went stale by itself (a text whose glyph atlas grew); asked by every canvas update.
  virtual bool MeshOutdated() const { return false; }
  // The node's rectangle as the canvas update measured it for this rebuild (valid in OnPopulateMesh).
  const Rect& MeshRect() const { return _builtRect; }
  // The base gives the canvas renderer one material (MaterialForRendering) and MainTexture.
  virtual void UpdateMaterial();

  // Subclasses that override these call the base first.
  void OnEnable() override { SetAllDirty(); }

 private:
  friend class Canvas;
  // Run by the canvas update: the mesh, then the material.
  void RebuildMesh(VertexHelper& scratch, const Rect& rect);
  void RebuildMaterial();

  Color _color = Color::White();
  bool _raycastTarget = true;
  std::shared_ptr<Material> _material;
  CanvasRenderer _canvasRenderer;
  bool _verticesDirty = true;
  bool _materialDirty = true;
  Rect _builtRect{0, 0, -1, -1};
  float _inheritedAlpha = 1;
  bool _warnedNoRect = false;
  std::uint64_t _meshRebuilds = 0;
  mutable Canvas* _canvas = nullptr;  // GetCanvas's answer, as of the scene trees' version beside it
  mutable std::uint64_t _canvasVersion = ~std::uint64_t{0};
};

}  // namespace engine
