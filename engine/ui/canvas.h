#pragma once
// A canvas: the root of a tree of UI nodes and the thing that draws them.
// Screen-space overlay canvases cover the screen, one canvas unit being
// ScaleFactor() pixels, and draw after every camera; screen-space camera
// canvases stand PlaneDistance() in front of their camera, fill its view
// and draw in its pass; world-space canvases are placed like any object and
// draw in every camera that sees their layer. A canvas scaler on the same
// object sets the scale factor.
//
// Every frame, when the render system is about to draw, the canvas update
// (canvas_system.h) places each root canvas, lays its tree out top down
// (rect transforms, grid layouts), gathers its graphics in drawing order
// (depth first, parents before children, siblings in order) with the
// alpha of their canvas groups, rebuilds the dirty meshes, then the dirty
// materials; the canvas then submits the graphics in that order.
//
// A canvas below another canvas is part of its root's tree and takes every
// setting (mode, camera, scale, sorting) from the root.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/rect.h"
#include "engine/render/camera.h"
#include "engine/render/draw_source.h"
#include "engine/render/vertex.h"
#include "engine/render/vertex_helper.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class GameObject;
class CanvasScaler;
class Graphic;
class RectTransform;
class Transform;
class TypeRegistry;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UIBehaviour, public DrawSource {
 public:
  Canvas() = default;
  Canvas(const Canvas& other);

  RenderMode GetRenderMode() const { return Root()._renderMode; }
  void SetRenderMode(RenderMode mode) { _renderMode = mode; }
  Camera* WorldCamera() const { return Root()._worldCamera.Get(); }
  void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
  float PlaneDistance() const { return Root()._planeDistance; }
  void SetPlaneDistance(float distance) { _planeDistance = distance; }
  // Canvases draw in rising sorting order; equal ones in the order they were enabled.
  int SortingOrder() const { return Root()._sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  // Screen pixels per canvas unit (overlay and camera canvases); text is rasterised at this scale.
  float ScaleFactor() const { return Root()._scaleFactor; }
  void SetScaleFactor(float scale) { _scaleFactor = scale; }
  // Sprite pixels that make one canvas unit at a sprite's own pixels per unit.
  float ReferencePixelsPerUnit() const { return Root()._referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float ppu) { _referencePixelsPerUnit = ppu; }

  bool IsRootCanvas() const { return &Root() == this; }
  const Canvas& Root() const;
  // How screen points reach this canvas: null for overlays (a camera canvas
  // without a camera acts as one), the main camera for world canvases without their own.
  Camera* EventCamera() const;

  // Runs the canvas update of every canvas now, e.g. to read laid-out corners before the next frame.
  static void ForceUpdateCanvases();

  // The topmost graphic of this canvas's tree that takes the screen point
  // (a raycast target whose rectangle holds it and whose raycast filters all
  // accept it), or null; `camera` is the event camera. The candidates are
  // kept in a list, topmost first, that is made again only after the scene
  // trees or a target's flags changed, so a finger move tests rectangles
  // and asks filters without walking the tree.
  Graphic* RaycastTopmost(Vector2 screenPoint, const Camera* camera);
  // Tells every canvas that a graphic's raycastTarget or a group's raycast flags changed.
  static void NoteRaycastFlagsChanged() { ++s_raycastFlagsVersion; }

  void Collect(DrawContext& context) override;
  int DrawLayer() const override;

  static void Register(TypeRegistry& types);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasSystem;
  // The canvas's tree as the canvas update walks it, parents before their
  // children: its active nodes with their enabled UI components, made again
  // only after the scene trees (or a component's enabled flag) changed.
  static constexpr std::uint32_t kNoParent = ~0u;
  struct TreeNode {
    Transform* node;
    RectTransform* rect;   // null for a plain node
    std::uint32_t parent;  // into _tree; kNoParent for the canvas's own node
    std::uint32_t firstPart;
    std::uint32_t partCount;  // into _treeParts, in component order
  };
  // Where this frame's walk placed a tree node.
  struct Placed {
    Rect rect;  // empty for a plain node
    float alpha;
  };
  struct Drawn {
    Graphic* graphic;
    const Transform* node;  // its world matrix is kept by the node until it or a parent moves
    Rect rect;
  };

  // A graphic that may take touches, with the filters it must pass and its
  // rectangle's plane, kept while its node's world version holds.
  struct RaycastTarget {
    Graphic* graphic;
    RectTransform* rect;
    std::uint32_t firstFilter;  // into _raycastFilters
    std::uint32_t filterCount;
    bool placed = false;
    std::uint32_t nodeVersion = 0;
    Vector3 origin;
    Vector3 normal;
    Matrix4x4 worldToLocal;
  };
  void RebuildRaycastTargets();
  void CollectRaycastTargets(Transform& node, bool blocked);
  // Folds the canvas groups of one object into `blocked`, as seen from below it.
  static bool GroupsBlock(const GameObject& object, bool blocked);

  // The canvas update of a root canvas.
  void UpdateCanvas(VertexHelper& scratch);
  // Rebuilds the meshes that went stale after they were rebuilt in this update.
  void RebuildOutdated(VertexHelper& scratch);
  void Place(RectTransform& node);
  void RebuildTree();
  // Adds the active tree under `node`; counts the nodes and UI parts it leaves out (inactive or disabled).
  void AddToTree(Transform& node, std::uint32_t parent, std::size_t& inactiveNodes, std::size_t& inactiveParts);
  // Adds the nodes and UI parts of an inactive branch to the counts.
  static void CountInactive(const Transform& node, std::size_t& nodes, std::size_t& parts);
  // Lays the tree out top down and lists its graphics in drawing order; the tree is current.
  void Gather(bool rebuildAll);
  void Submit(DrawContext& context, const Drawn& drawn, float depth);
  void SyncSource();
  bool WantsOverlayPass() const;

  RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> _worldCamera;
  float _planeDistance = 100;
  int _sortingOrder = 0;
  float _scaleFactor = 1;
  float _referencePixelsPerUnit = 100;

  // Rebuilt by every canvas update and read only by the Collects of the same frame.
  std::vector<Drawn> _graphics;
  std::vector<TreeNode> _tree;
  std::vector<UIBehaviour*> _treeParts;
  std::vector<Placed> _placed;      // one per tree node
  CanvasScaler* _scaler = nullptr;  // on the canvas's own object, found with the tree
  std::uint64_t _treeVersion = 0;
  bool _treeBuilt = false;
  float _builtScale = 0;
  bool _isSource = false;

  std::vector<RaycastTarget> _raycastTargets;  // topmost first
  std::vector<ICanvasRaycastFilter*> _raycastFilters;
  std::vector<ICanvasRaycastFilter*> _filterPath;  // scratches of the rebuild
  std::vector<const Transform*> _abovePath;
  std::uint64_t _targetsHierarchyVersion = 0;
  std::uint64_t _targetsFlagsVersion = 0;
  bool _targetsBuilt = false;
  static inline std::uint64_t s_raycastFlagsVersion = 0;
  DrawSpace _space = DrawSpace::Overlay;
};

}  // namespace engine
