#pragma once
// GuardLayerImage: the tutorial's guard layer. A UI image stretched over its
// parent and drawn in its colour through the shader "UI/TutorialLayerImage",
// leaving a hole around one target object. Touches inside the hole pass
// through to the target; touches anywhere else stop at the layer, which
// reports a click through onClickAction. Inside the hole the layer lays out
// the target image's own sprite (simple, nine-slice or tiled), so the
// shader knows the target's shape there.
//
// The hole is worked out at every mesh rebuild: after SetTargetObject, a
// change of margin, a new target seen by the per-frame check, or anything
// else that rebuilds the layer (its size or colour). A target that moves on
// its own leaves the hole where it was until then.
//
// Layer units: the layer's pivot is its lower-left corner, which stands on
// the screen's lower-left corner; one unit is a screen pixel over the
// canvas's world scale. Hole edges are in these units and are not clamped.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_image.h"

namespace engine {
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace PellowUtil {

class GuardLayerImage : public engine::UIImage, public engine::IPointerClickHandler {
 public:
  static constexpr const char* kShaderName = "UI/TutorialLayerImage";
  // More centre tiles than this and the tiled fill draws the sliced layout instead.
  static constexpr long kMaxTiles = 1024;

  GuardLayerImage() = default;
  GuardLayerImage(const GuardLayerImage& other);

  engine::Vector2 margin() const { return _margin; }
  // A value equal to the current one (as 2-vectors compare) changes nothing.
  void margin(engine::Vector2 value);
  // May be null: the layer then draws nothing and catches touches outside the last hole.
  void SetTargetObject(engine::GameObject* target);
  // Anchors over the whole parent, no size offset, pivot at the lower-left; the anchored position stays.
  void ResizeRectTransform();

  engine::Handle<engine::GameObject> targetObject;
  engine::Handle<engine::UIImage> targetImage;  // looked up at every rebuild
  engine::UIEvent<> onClickAction;
  std::shared_ptr<engine::Sprite> targetSprite;  // what the target image showed at the last rebuild
  // The target's rectangle seen by the last per-frame check; compared, never followed.
  const engine::RectTransform* lastRectTransform = nullptr;
  float centerL = 0;
  float centerR = 0;
  float centerT = 0;
  float centerB = 0;
  float scaleX = 0;
  float scaleY = 0;
  bool initialized = false;

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // The mesh dispatch: empty without a target, else the image or rectangle builder.
  void OnPopulateMesh(engine::VertexHelper& vh) override;
  void UpdateMaterial() override;
  // A miss (the touch passes) inside the hole, edges included; a hit everywhere else.
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  // Hole, frame (inset by the paddings of nine-slice and tiled targets), then the fill of the image's type.
  void OnPopulateMeshImage(engine::VertexHelper& vh);
  // Hole and frame; the hole stays empty.
  void OnPopulateMeshRect(engine::VertexHelper& vh);
  // The fills: they expect the frame's 16 vertices in `vh` already.
  void GenerateSimpleSpriteArea(engine::VertexHelper& vh);
  void GenerateSlicedSpriteArea(engine::VertexHelper& vh);
  // The tiled fill lays tiles out as a tiled image does, exactly so at relative
  // scale 1 without padding, with one departure: when the border fit shrinks a
  // tight sprite's borders, the edges keep to the shrunk corners rather than
  // the borders' full size, so no edge overlaps a corner or leaves the hole.
  // At other scales and with padding the grid follows the scale and starts
  // inside the paddings, so it still meets the corners.
  void GenerateTiledSpriteArea(engine::VertexHelper& vh);

 private:
  // The target's sprite measures in layer units, after the border fit rule.
  struct Scaled {
    float PL, PR, PB, PT;
    float BL, BR, BB, BT;
  };

  // Writes centerL..centerT, scaleX and scaleY; false (nothing written) without a canvas or a target rectangle.
  bool ComputeHole(bool preserveAspect);
  Scaled ScaledMeasures() const;
  void AddFrame(engine::VertexHelper& vh, float xl, float xr, float yb, float yt) const;
  void SetDirtyForRebuild();
  // Forgets the destroyed ones on the way.
  bool WarnedCapFor(const engine::GameObject& target);

  engine::Vector2 _margin;
  engine::Handle<engine::GameObject> _lastTargetObject;  // owner of lastRectTransform
  // Every live target the tile cap was reported for, so each is named once however the layer moves between them.
  std::vector<engine::Handle<engine::GameObject>> _warnedCapFor;
};

}  // namespace PellowUtil
