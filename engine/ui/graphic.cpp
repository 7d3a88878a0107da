/*
 * Holds a graphic's colour, material and raycast flag, and turns them into a mesh and material on
 * its canvas renderer. The setters leave the renderer alone: they set dirty flags, or tell Canvas
 * about raycast changes, and RebuildMesh and RebuildMaterial later do the work and clear the
 * flags. Hit testing is separate and walks the transform chain on each call.
 */
#include "engine/ui/graphic.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/render_assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The renderer, dirty flags and cached canvas are not copied. They take their initial values, so
// the copy starts dirty and builds its own mesh.
Graphic::Graphic(const Graphic& other)
    : UIBehaviour(other), _color(other._color), _raycastTarget(other._raycastTarget), _material(other._material) {
  _canvasRenderer.ReserveMaterials(1);
}

void Graphic::SetColor(Color color) {
  if (_color == color) return;
  _color = color;
  SetVerticesDirty();
}

void Graphic::SetRaycastTarget(bool on) {
  if (_raycastTarget == on) return;
  _raycastTarget = on;
  Canvas::NoteRaycastFlagsChanged();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
  _material = std::move(material);
  SetMaterialDirty();
}

const Material* Graphic::GetMaterial() const {
  return _material ? _material.get() : RenderAssets::Current().DefaultMaterial(kDefaultShader);
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetNode<RectTransform>(); }

Canvas* Graphic::GetCanvas() const {
  // Asked at every mesh rebuild (a time bar rebuilds every frame); the answer holds while the scene trees do.
  if (_canvasVersion != GameObject::HierarchyVersion()) {
    _canvas = GetGameObject().GetComponentInParent<Canvas>();
    _canvasVersion = GameObject::HierarchyVersion();
  }
  return _canvas;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  const Rect& r = MeshRect();
  Color32 c = Color32::From(_color);
  vh.AddUIVertexQuad({{{{r.XMin(), r.YMin(), 0}, c, {0, 0, 0, 0}},
                       {{r.XMin(), r.YMax(), 0}, c, {0, 1, 0, 0}},
                       {{r.XMax(), r.YMax(), 0}, c, {1, 1, 0, 0}},
                       {{r.XMax(), r.YMin(), 0}, c, {1, 0, 0, 0}}}});
}

void Graphic::UpdateMaterial() {
  _canvasRenderer.SetMaterialCount(1);
  _canvasRenderer.SetMaterial(MaterialForRendering(), 0);
  _canvasRenderer.SetTexture(MainTexture());
}

void Graphic::RebuildMesh(VertexHelper& scratch, const Rect& rect) {
  scratch.Clear();
  // Must be set before OnPopulateMesh, which reads it through MeshRect. With a negative width or
  // height the helper stays empty, and FillMesh still runs on it.
  _builtRect = rect;
  // A rectangle turned inside out by its offsets draws nothing.
  if (rect.width >= 0 && rect.height >= 0) OnPopulateMesh(scratch);
  scratch.FillMesh(_canvasRenderer.GetMesh());
  _canvasRenderer.ReservePlaced();
  _verticesDirty = false;
  ++_meshRebuilds;
}

void Graphic::RebuildMaterial() {
  UpdateMaterial();
  _materialDirty = false;
}

bool Graphic::IsRaycastLocationValid(Vector2, const Camera*) { return true; }

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) {
  bool ignoreParentGroups = false;
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    const auto& components = t->GetGameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
      // Disabled filters are skipped before their group flag is read, so a disabled group cannot
      // cut off its parents.
      if (!filter || !c->Enabled()) continue;
      if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
        if (ignoreParentGroups) continue;
        // Set before the group itself is asked, so this group still counts and only groups met
        // later are skipped. Filters that are not canvas groups are still asked all the way up.
        ignoreParentGroups = group->IgnoreParentGroups();
      }
      if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
  }
  return true;
}

void Graphic::Register(TypeRegistry& types) {
  types.Component<Graphic>("Graphic")
      .Field("color", &Graphic::_color)
      .Field("raycastTarget", &Graphic::_raycastTarget)
      .Field("material", &Graphic::_material);
}

}  // namespace engine
