#pragma once
// The UI's node: a Transform that also places a rectangle relative to its
// parent's rectangle. Anchors (0..1 across the parent) mark where the
// rectangle hangs; the pivot (0..1 across the rectangle) is the point the
// node's local position stands on; the anchored position is the pivot's
// offset from the anchor reference point; the size delta is what the
// rectangle adds to the distance between its anchors.
//
//   size            = parent size * (anchorMax - anchorMin) + sizeDelta
//   anchor point    = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//   local position  = anchor point + anchoredPosition   (x and y; z is left alone)
//   offsetMin       = anchoredPosition - sizeDelta * pivot          (lower-left corner from anchorMin)
//   offsetMax       = anchoredPosition + sizeDelta * (1 - pivot)    (upper-right corner from anchorMax)
//
// The local position stays the node's truth, so tweens and game code can
// move a UI node like any other. When it moves by hand (or the node changes
// parent) the anchored position follows it; when only the parent's
// rectangle changes, Refresh (the canvas update calls it) keeps the
// anchored position and moves the node instead. A new node starts at
// anchored position (0, 0), at its anchor point, under its first parent.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/transform.h"

namespace engine {

class TypeRegistry;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  explicit RectTransform(GameObject& owner);

  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  Vector2 Pivot() const { return _pivot; }
  Vector2 SizeDelta() const { return _sizeDelta; }
  Vector2 AnchoredPosition() const;
  // These keep the anchored position (the rectangle moves with its anchors).
  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  void SetPivot(Vector2 pivot);
  void SetSizeDelta(Vector2 size);
  void SetAnchoredPosition(Vector2 position);

  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  // Moves one corner and leaves the other where it is.
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);

  // The rectangle in the node's own space: its lower-left corner is -pivot * size.
  Rect GetRect() const;
  Vector2 Size() const;
  // Lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // Anchors the rectangle to one edge of its parent, `inset` in from it, `size` across.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Puts the node where its anchored position says under the parent's
  // current rectangle, or takes over a local position set by hand.
  void Refresh();
  // The same with the parent's rectangle already known (the canvas update
  // walks down the tree with it); returns this node's rectangle.
  Rect LayOut(const Rect& parentRect);

  std::unique_ptr<Transform> CopyFor(GameObject& owner) const override;
  static void Register(TypeRegistry& types);

 private:
  // The parent's rectangle; empty under a plain node or none.
  Rect ParentRectangle() const;
  // The anchor point in the parent's space.
  Vector2 AnchorPointIn(const Rect& parent) const;
  Vector2 AnchorPoint() const;
  Vector2 AnchoredPositionIn(const Rect& parent) const;
  Rect RectIn(Vector2 parentSize) const;
  std::uint64_t ParentId() const;
  bool MovedByHand() const;
  void PlaceIn(const Rect& parent, Vector2 anchoredPosition);
  void Place(Vector2 anchoredPosition);
  template <class Change>
  void KeepingAnchoredPosition(Change change);

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100, 100};
  Vector2 _anchoredPosition;
  // What the last placement wrote: a local position or parent that differs was changed by hand.
  Vector2 _placedLocal;
  std::uint64_t _placedParent = 0;
  bool _fresh = true;  // not placed since it was made: its first parent does not move it by hand
};

}  // namespace engine
