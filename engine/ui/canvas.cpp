// Canvases: what a screen point hits on them, their placing on the screen
// and their update.
//
// Sections (each opens with a "// ---- name ----" marker):
//   (no marker)               the render mode, the overlay pass, the forced update of every canvas
//   what a screen point hits  the raycast targets and their groups, then placing and updating a canvas

#include "engine/ui/canvas.h"

#include <cmath>
#include <span>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math/ray.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Only the settings are copied. The lists, cached versions and _isSource keep their defaults, so
// the copy builds its own tree and registers itself as a draw source instead of sharing pointers
// into the other canvas's nodes.
Canvas::Canvas(const Canvas& other)
    : UIBehaviour(other),
      DrawSource(other),
      _renderMode(other._renderMode),
      _worldCamera(other._worldCamera),
      _planeDistance(other._planeDistance),
      _sortingOrder(other._sortingOrder),
      _scaleFactor(other._scaleFactor),
      _referencePixelsPerUnit(other._referencePixelsPerUnit) {}

// Climbs to the top without stopping at the first match, so the outermost active and enabled
// canvas wins, and a canvas with none above it is its own root. Nothing is cached: each getter
// that goes through Root walks the parents again.
const Canvas& Canvas::Root() const {
  const Canvas* root = this;
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
  return *root;
}

bool Canvas::WantsOverlayPass() const {
  RenderMode mode = GetRenderMode();
  return mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && !WorldCamera());
}

Camera* Canvas::EventCamera() const {
  if (WantsOverlayPass()) return nullptr;
  if (GetRenderMode() == RenderMode::WorldSpace && !WorldCamera()) return Camera::Main();
  return WorldCamera();
}

void Canvas::ForceUpdateCanvases() { CanvasSystem::Current().UpdateCanvases(); }

// ---- what a screen point hits ----

bool Canvas::GroupsBlock(const GameObject& object, bool blocked) {
  // Seen from a graphic below, groups count from the bottom up to the first
  // that ignores its parent groups; walking down, such a group starts afresh.
  // On one object the components count in order, so walking down they come in reverse.
  const auto& components = object.Components();
  for (std::size_t i = components.size(); i-- > 0;) {
    auto* group = dynamic_cast<CanvasGroup*>(components[i].get());
    if (!group || !group->Enabled()) continue;
    // True means graphics below take no touches. A parent group that does not block raycasts makes
    // it true; a child group that ignores its parents and does block gives false || false, so its
    // graphics can be hit again.
    blocked = (group->IgnoreParentGroups() ? false : blocked) || !group->BlocksRaycasts();
  }
  return blocked;
}

// Appends the hittable graphics under this node to _raycastTargets. Filters on the way down
// collect in _filterPath, so each graphic gets those of its own object and of all its ancestors.
void Canvas::CollectRaycastTargets(Transform& node, bool blocked) {
  const GameObject& object = node.GetGameObject();
  blocked = GroupsBlock(object, blocked);
  // The length on entry is restored at the end, so this node's filters do not leak to its
  // siblings.
  const std::size_t pathSize = _filterPath.size();
  for (const auto& c : object.Components()) {
    auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
    // Canvas groups are left out because GroupsBlock has already folded their flags into
    // `blocked`.
    if (filter && c->Enabled() && !dynamic_cast<CanvasGroup*>(c.get())) _filterPath.push_back(filter);
  }
  // Topmost first: drawing runs parents before children and siblings in order, so this runs it backwards.
  const auto& children = node.Children();
  for (std::size_t i = children.size(); i-- > 0;)
    if (children[i]->GetGameObject().ActiveSelf()) CollectRaycastTargets(*children[i], blocked);
  auto* rect = dynamic_cast<RectTransform*>(&node);
  // A blocked node adds no graphics of its own, but its children were still visited, since a group
  // further down may ignore its parents.
  if (rect && !blocked) {
    for (const auto& c : object.Components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !graphic->Enabled() || !graphic->RaycastTarget()) continue;
      RaycastTarget& target = _raycastTargets.emplace_back();
      target.graphic = graphic;
      target.rect = rect;
      // Each target owns a contiguous slice of _raycastFilters. With 5 entries there and 2 on the
      // path, firstFilter is 5, filterCount is 2, and the filters land at 5 and 6.
      target.firstFilter = static_cast<std::uint32_t>(_raycastFilters.size());
      target.filterCount = static_cast<std::uint32_t>(_filterPath.size());
      _raycastFilters.insert(_raycastFilters.end(), _filterPath.begin(), _filterPath.end());
    }
  }
  _filterPath.resize(pathSize);
}

void Canvas::RebuildRaycastTargets() {
  _raycastTargets.clear();
  _raycastFilters.clear();
  _filterPath.clear();
  // What stands above the canvas filters its graphics too.
  bool blocked = false;
  std::vector<const Transform*>& above = _abovePath;
  above.clear();
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) above.push_back(t);
  // The path was gathered from the parent upwards, so it is walked backwards: GroupsBlock needs
  // the outermost object first.
  for (std::size_t i = above.size(); i-- > 0;) {
    const GameObject& object = above[i]->GetGameObject();
    blocked = GroupsBlock(object, blocked);
    for (const auto& c : object.Components()) {
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
      if (filter && c->Enabled() && !dynamic_cast<CanvasGroup*>(c.get())) _filterPath.push_back(filter);
    }
  }
  CollectRaycastTargets(GetTransform(), blocked);
  // The targets hold bare pointers, so they may be used only while these versions match;
  // RaycastTopmost compares them before touching the list.
  _targetsHierarchyVersion = GameObject::HierarchyVersion();
  _targetsFlagsVersion = s_raycastFlagsVersion;
  _targetsBuilt = true;
}

Graphic* Canvas::RaycastTopmost(Vector2 screenPoint, const Camera* camera) {
  if (!_targetsBuilt || _targetsHierarchyVersion != GameObject::HierarchyVersion() ||
      _targetsFlagsVersion != s_raycastFlagsVersion)
    RebuildRaycastTargets();
  // Overlays: world units are pixels and the view runs along +z.
  const Ray ray =
      camera ? camera->ScreenPointToRay(screenPoint) : Ray({screenPoint.x, screenPoint.y, 0}, Vector3::Forward());
  for (RaycastTarget& target : _raycastTargets) {
    const RectTransform& rect = *target.rect;
    const std::uint32_t version = rect.WorldVersion();
    // Position, normal and matrix are recomputed only when the node's world version moved on, so
    // repeated queries over a still canvas skip that work.
    if (!target.placed || target.nodeVersion != version) {
      target.origin = rect.Position();
      target.normal = rect.Rotation() * Vector3::Forward();
      target.worldToLocal = rect.WorldToLocalMatrix();
      target.nodeVersion = version;
      target.placed = true;
    }
    const float facing = Vector3::Dot(ray.direction, target.normal);
    // The ray runs almost parallel to the rectangle's plane; dividing by this value would throw
    // the hit point far away.
    if (std::fabs(facing) < 1e-6f) continue;
    // The distance along the ray is (origin - ray origin) · normal / facing. For an overlay point
    // (100, 50) and a rectangle at z 0 facing +z it is 0 / 1, so the hit is (100, 50, 0).
    const Vector3 world = ray.GetPoint(Vector3::Dot(target.origin - ray.origin, target.normal) / facing);
    if (!rect.GetRect().Contains(target.worldToLocal.MultiplyPoint(world).XY())) continue;
    bool accepted = true;
    // Stops at the first filter that refuses. The outer loop then goes on, so the touch can fall
    // through to a graphic underneath.
    for (std::uint32_t i = 0; i < target.filterCount && accepted; ++i)
      accepted = _raycastFilters[target.firstFilter + i]->IsRaycastLocationValid(screenPoint, camera);
    if (accepted) return target.graphic;
  }
  return nullptr;
}

void Canvas::OnEnable() {
  // A canvas is what people touch: make sure fingers reach it.
  EventSystem::Current();
  CanvasSystem::Current().Add(*this);
  // A nested canvas is not added as a source, because its root already lists and submits its
  // graphics.
  if (IsRootCanvas()) SyncSource();
}

void Canvas::OnDisable() {
  CanvasSystem::Current().Remove(*this);
  // The flag is cleared along with the removal, so enabling the canvas again registers it afresh.
  if (_isSource) RenderSystem::Current().RemoveSource(*this);
  _isSource = false;
}

// Keeps the registration in step with the render mode and camera. The space is handed over in
// AddSource, so a change means removing and adding again. _space means something only while
// _isSource is true, and an unchanged canvas returns early, which keeps the call in every update
// cheap.
void Canvas::SyncSource() {
  DrawSpace wanted = WantsOverlayPass() ? DrawSpace::Overlay : DrawSpace::World;
  if (_isSource && _space == wanted) return;
  RenderSystem& render = RenderSystem::Current();
  if (_isSource) render.RemoveSource(*this);
  render.AddSource(*this, wanted);
  _isSource = true;
  _space = wanted;
}

void Canvas::Place(RectTransform& node) {
  // The scaler runs first because it may set the scale factor that everything below uses.
  if (_scaler && _scaler->IsActiveAndEnabled()) _scaler->Apply(*this);
  // Catches zero, negative and NaN scales alike, ahead of the division below. It also runs for
  // world canvases, whose scale UpdateCanvas still compares.
  if (!(_scaleFactor > 0)) _scaleFactor = 1;
  if (_renderMode == RenderMode::WorldSpace) return;

  const Camera* camera = WantsOverlayPass() ? nullptr : WorldCamera();
  Vector2 pixels;
  if (camera) {
    PixelRect r = camera->PixelRectangle();
    pixels = {static_cast<float>(r.width), static_cast<float>(r.height)};
  } else {
    Vector2Int screen = RenderSystem::Current().ScreenSize();
    pixels = {static_cast<float>(screen.x), static_cast<float>(screen.y)};
  }
  node.SetPivot({0.5f, 0.5f});
  // The size is in canvas units: 1920 x 1080 pixels at scale 2 give 960 x 540. For an overlay the
  // local scale of 2 brings that back to the full screen, centred on (960, 540) by the middle
  // pivot.
  node.SetSizeDelta(pixels / _scaleFactor);
  if (!camera) {
    node.SetPosition({pixels.x * 0.5f, pixels.y * 0.5f, 0});
    node.SetRotation(Quaternion::Identity());
    node.SetLocalScale({_scaleFactor, _scaleFactor, _scaleFactor});
    return;
  }
  // The canvas stands across the camera's view at the plane distance: one
  // canvas unit covers ScaleFactor() pixels of that view.
  const Transform& eye = camera->GetTransform();
  const float d = _planeDistance;
  // The view's own height there, its kept frame applied, so canvas and camera follow one rule.
  const float viewHeight = 2 * camera->ViewHalfHeightAt(d);
  // World units per canvas unit. A view 10 high over 1000 pixels at scale 2 gives 0.02; the canvas
  // is then 500 units high, and 500 * 0.02 fills the 10. A view without height falls back to 1
  // rather than dividing by zero.
  const float unit = pixels.y > 0 ? viewHeight / pixels.y * _scaleFactor : 1;
  node.SetPosition(eye.Position() + eye.Forward() * d);
  node.SetRotation(eye.Rotation());
  node.SetLocalScale({unit, unit, unit});
}

void Canvas::UpdateCanvas(VertexHelper& scratch) {
  // Cleared before any early return, so a nested canvas, or one without a RectTransform, has
  // nothing left over to submit.
  _graphics.clear();
  if (!IsRootCanvas()) {
    // Its root draws it.
    if (_isSource) RenderSystem::Current().RemoveSource(*this);
    _isSource = false;
    return;
  }
  // The mode and camera setters only store their values, so this is where a change reaches the
  // render system.
  SyncSource();
  auto* node = GetGameObject().GetNode<RectTransform>();
  if (!node) {
    Log::Error("'{}': a Canvas needs a RectTransform node", GetGameObject().Name());
    SetEnabled(false);
    return;
  }
  // The tree holds bare node and component pointers, so it has to be made again before Place and
  // Gather whenever the hierarchy version moved.
  if (!_treeBuilt || _treeVersion != GameObject::HierarchyVersion()) RebuildTree();
  Place(*node);
  // _builtScale starts at 0 and Place leaves the scale above 0, so the first update counts as
  // rescaled and dirties every mesh.
  const bool rescaled = _scaleFactor != _builtScale;
  _builtScale = _scaleFactor;
  Gather(rescaled);

  for (const Drawn& d : _graphics)
    if (d.graphic->VerticesDirty()) d.graphic->RebuildMesh(scratch, d.rect);
  for (const Drawn& d : _graphics)
    if (d.graphic->MaterialDirty()) d.graphic->RebuildMaterial();
  // Made at the first update (the scene's load) rather than at the first touch, which then finds the lists grown.
  if (!_targetsBuilt) RebuildRaycastTargets();
}

// Reuses the rectangles of the last Gather without laying out again, so it belongs after
// UpdateCanvas in the same update, while the listed graphics still exist.
void Canvas::RebuildOutdated(VertexHelper& scratch) {
  for (const Drawn& d : _graphics)
    if (d.graphic->MeshOutdated()) d.graphic->RebuildMesh(scratch, d.rect);
}

void Canvas::RebuildTree() {
  _tree.clear();
  _treeParts.clear();
  std::size_t inactiveNodes = 0, inactiveParts = 0;
  AddToTree(GetTransform(), kNoParent, inactiveNodes, inactiveParts);
  // Room for the inactive parts too: one that turns on in play (a message
  // shown) then joins the lists without growing them.
  _tree.reserve(_tree.size() + inactiveNodes);
  // One placement per tree node, with the same spare room.
  _placed.reserve(_tree.capacity());
  _treeParts.reserve(_treeParts.size() + inactiveParts);
  // A part yields at most one drawn graphic, so this capacity is enough for Gather.
  _graphics.reserve(_treeParts.capacity());
  _scaler = GetComponent<CanvasScaler>();
  _treeVersion = GameObject::HierarchyVersion();
  _treeBuilt = true;
}

// Takes the whole branch without looking at active or enabled flags, since any of it may join the
// tree later.
void Canvas::CountInactive(const Transform& node, std::size_t& nodes, std::size_t& parts) {
  ++nodes;
  for (const auto& c : node.GetGameObject().Components())
    if (dynamic_cast<const UIBehaviour*>(c.get())) ++parts;
  for (const Transform* child : node.Children()) CountInactive(*child, nodes, parts);
}

void Canvas::AddToTree(Transform& node, std::uint32_t parent, std::size_t& inactiveNodes,
                       std::size_t& inactiveParts) {
  const auto index = static_cast<std::uint32_t>(_tree.size());
  // This reference is good only until the recursion below grows _tree. Every field is therefore
  // filled first, and children receive the parent's index rather than a pointer.
  TreeNode& entry = _tree.emplace_back();
  entry.node = &node;
  entry.rect = dynamic_cast<RectTransform*>(&node);
  entry.parent = parent;
  entry.firstPart = static_cast<std::uint32_t>(_treeParts.size());
  for (const auto& c : node.GetGameObject().Components())
    if (auto* ui = dynamic_cast<UIBehaviour*>(c.get())) {
      if (ui->Enabled()) _treeParts.push_back(ui);
      else ++inactiveParts;
    }
  // Taken before the children append their own parts, so the node's parts form one unbroken slice:
  // a start of 4 and a size of 7 give 3 parts.
  entry.partCount = static_cast<std::uint32_t>(_treeParts.size()) - entry.firstPart;
  for (Transform* child : node.Children()) {
    if (child->GetGameObject().ActiveSelf()) AddToTree(*child, index, inactiveNodes, inactiveParts);
    else CountInactive(*child, inactiveNodes, inactiveParts);
  }
}

// One pass over the flat tree computes each node's rectangle and alpha and lists the graphics to
// draw. It only marks meshes dirty; UpdateCanvas rebuilds them once the whole layout is known.
void Canvas::Gather(bool rebuildAll) {
  _placed.resize(_tree.size());
  // Parents come before their children, so each node finds its parent's placement done.
  for (std::size_t i = 0; i < _tree.size(); ++i) {
    const TreeNode& entry = _tree[i];
    Transform& node = *entry.node;
    const Placed* parent = entry.parent == kNoParent ? nullptr : &_placed[entry.parent];
    Placed& placed = _placed[i];
    // The canvas's own node and children of a plain node are laid out against an empty rectangle;
    // a plain node gets an empty one itself.
    placed.rect = entry.rect ? entry.rect->LayOut(parent ? parent->rect : Rect{}) : Rect{};
    placed.alpha = parent ? parent->alpha : 1.0f;
    const std::span<UIBehaviour* const> parts(_treeParts.data() + entry.firstPart, entry.partCount);

    // Groups first (a group's alpha covers the graphic on its own object
    // too); graphics and layouts once the node's alpha is known.
    for (UIBehaviour* ui : parts) {
      if (ui->GetUIKind() != UIKind::CanvasGroup) continue;
      auto* group = static_cast<CanvasGroup*>(ui);
      // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, while a group that ignores
      // its parents restarts at its own 0.5. Several groups on one object fold in component order.
      placed.alpha = group->IgnoreParentGroups() ? group->Alpha() : placed.alpha * group->Alpha();
    }
    for (UIBehaviour* ui : parts) {
      // Runs after this node's rectangle is set and before its children, later in the list, are
      // laid out.
      if (ui->GetUIKind() == UIKind::Layout && entry.rect) static_cast<LayoutGroup*>(ui)->SetLayout(*entry.rect);
      if (ui->GetUIKind() != UIKind::Graphic) continue;
      auto* graphic = static_cast<Graphic*>(ui);
      if (!entry.rect) {
        if (!graphic->_warnedNoRect)
          Log::Warning("'{}': {} needs a RectTransform node to be drawn", node.GetGameObject().Name(),
                       graphic->TypeName());
        // Remembered on the graphic, so the warning is logged once and not in every frame.
        graphic->_warnedNoRect = true;
        continue;
      }
      // A mesh depends on the canvas scale and its rectangle, so a change in either dirties it.
      // Inherited alpha is stored apart and applied in Submit, so fading a group does not rebuild
      // meshes here.
      if (rebuildAll || placed.rect != graphic->_builtRect || graphic->MeshOutdated()) graphic->SetVerticesDirty();
      graphic->_inheritedAlpha = placed.alpha;
      _graphics.push_back({graphic, &node, placed.rect});
    }
  }
}

void Canvas::Collect(DrawContext& context) {
  if (context.camera) {
    // A camera canvas shows only through its own camera; a world canvas passes for any camera that
    // asks.
    if (GetRenderMode() == RenderMode::ScreenSpaceCamera && context.camera != WorldCamera()) return;
  }
  // One depth, taken from the canvas's position, serves all its graphics, so they do not get
  // separate depths; without a camera it is 0.
  const float depth = context.camera ? context.DepthOf(GetTransform().Position()) : 0.0f;
  for (const Drawn& d : _graphics) Submit(context, d, depth);
}

void Canvas::Submit(DrawContext& context, const Drawn& drawn, float depth) {
  Graphic& graphic = *drawn.graphic;
  CanvasRenderer& renderer = graphic.GetCanvasRenderer();
  const Mesh& mesh = renderer.GetMesh();
  // Without triangles or materials there is nothing to draw, so no vertices are placed.
  if (mesh.TriangleIndexCount() == 0 || renderer.MaterialCount() == 0) return;
  Color tint = renderer.GetColor();
  // The colour's alpha, the renderer's alpha and the group alpha multiply: 0.8 * 0.5 * 0.5 gives
  // 0.2. A result of 0 skips the graphic altogether.
  tint.a *= renderer.GetAlpha() * graphic.InheritedAlpha();
  if (tint.a <= 0) return;

  const std::span<const Vertex> vertices = renderer.PlacedVertices(drawn.node->LocalToWorldMatrix(), tint);
  DrawSettings settings;
  settings.mainTexture = renderer.GetTexture();
  settings.sortingOrder = SortingOrder();
  settings.depth = depth;
  // Each material draws the whole mesh once more, in slot order, over the same placed vertices;
  // empty slots are passed over.
  for (int i = 0; i < renderer.MaterialCount(); ++i) {
    settings.material = renderer.GetMaterial(i);
    if (settings.material) context.list.Add(vertices, mesh.DrawIndices(), settings);
  }
}

int Canvas::DrawLayer() const { return GetGameObject().Layer(); }

void Canvas::Register(TypeRegistry& types) {
  types.Enum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                        {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                        {"WorldSpace", RenderMode::WorldSpace}});
  // These are the same six settings the copy constructor carries over; a new setting has to be
  // added in both places to be registered and copied.
  types.Component<Canvas>("Canvas")
      .Field("renderMode", &Canvas::_renderMode)
      .Field("worldCamera", &Canvas::_worldCamera)
      .Field("planeDistance", &Canvas::_planeDistance)
      .Field("sortingOrder", &Canvas::_sortingOrder)
      .Field("scaleFactor", &Canvas::_scaleFactor)
      .Field("referencePixelsPerUnit", &Canvas::_referencePixelsPerUnit);
}

}  // namespace engine
