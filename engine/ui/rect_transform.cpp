/*
 * Derives a UI node's rectangle from its parent's and keeps the local position in step with the
 * anchored position. The setters all end in PlaceIn, which writes the local position and records
 * it together with the parent's id. MovedByHand compares that record with the node to decide
 * whether the stored anchored position still holds or must be derived from the local position.
 * Sizes are not cached: GetRect climbs through the parents, while LayOut takes the parent's
 * rectangle from its caller.
 */
#include "engine/ui/rect_transform.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

const RectTransform* ParentRect(const Transform& node) {
  return node.Parent() ? dynamic_cast<const RectTransform*>(node.Parent()) : nullptr;
}

float& On(Vector2& v, RectTransform::Axis axis) { return axis == RectTransform::Axis::Horizontal ? v.x : v.y; }

}  // namespace

RectTransform::RectTransform(GameObject& owner) : Transform(owner) {
  Place({0, 0});
  // PlaceIn has just cleared the flag. Left off, the first parent would count as a move by hand,
  // and the node would keep its local (0, 0) instead of going to its anchor point.
  _fresh = true;
}

std::uint64_t RectTransform::ParentId() const { return Parent() ? Parent()->GetGameObject().InstanceId() : 0; }

bool RectTransform::MovedByHand() const {
  // An exact comparison works because PlaceIn records the same floats it hands to
  // SetLocalPosition. Only x and y take part, so a change of z is not a move.
  if (LocalPosition().XY() != _placedLocal) return true;
  return ParentId() != _placedParent && !_fresh;
}

Rect RectTransform::ParentRectangle() const {
  const RectTransform* parent = ParentRect(*this);
  return parent ? parent->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorPointIn(const Rect& parent) const {
  // For a parent reaching from -100 to 100, anchors 0 and 0.5 and pivot 0.5, the lerp gives 0.25
  // and the point is -100 + 200 * 0.25 = -50.
  return parent.Min() + Vector2::Scale(parent.Size(), Lerp(_anchorMin, _anchorMax, _pivot));
}

Vector2 RectTransform::AnchorPoint() const { return AnchorPointIn(ParentRectangle()); }

void RectTransform::PlaceIn(const Rect& parent, Vector2 anchoredPosition) {
  _anchoredPosition = anchoredPosition;
  Vector2 local = AnchorPointIn(parent) + anchoredPosition;
  SetLocalPosition({local.x, local.y, LocalPosition().z});
  _placedLocal = local;
  _placedParent = ParentId();
  _fresh = false;
}

void RectTransform::Place(Vector2 anchoredPosition) { PlaceIn(ParentRectangle(), anchoredPosition); }

Vector2 RectTransform::AnchoredPositionIn(const Rect& parent) const {
  return MovedByHand() ? LocalPosition().XY() - AnchorPointIn(parent) : _anchoredPosition;
}

Vector2 RectTransform::AnchoredPosition() const {
  return MovedByHand() ? LocalPosition().XY() - AnchorPoint() : _anchoredPosition;
}

void RectTransform::Refresh() { LayOut(ParentRectangle()); }

Rect RectTransform::LayOut(const Rect& parentRect) {
  // The anchored position is worked out before PlaceIn runs, while the old record can still show a
  // move by hand; PlaceIn then overwrites that record.
  PlaceIn(parentRect, AnchoredPositionIn(parentRect));
  return RectIn(parentRect.Size());
}

void RectTransform::SetAnchoredPosition(Vector2 position) { Place(position); }

// Anchors, pivot and size change around the anchored position, which stays.
template <class Change>
void RectTransform::KeepingAnchoredPosition(Change change) {
  // Read before the change: for a node moved by hand this is derived from the anchors and pivot,
  // so new ones would give a different offset.
  Vector2 keep = AnchoredPosition();
  change();
  Place(keep);
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
  KeepingAnchoredPosition([&] { _anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  KeepingAnchoredPosition([&] { _anchorMax = anchor; });
}

void RectTransform::SetPivot(Vector2 pivot) {
  KeepingAnchoredPosition([&] { _pivot = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 size) {
  KeepingAnchoredPosition([&] { _sizeDelta = size; });
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  Vector2 shift = offset - OffsetMin();
  // The pivot takes a 1 - pivot share of the shift, which holds the upper-right corner still. With
  // size delta 100, pivot 0.5 and position 0, moving offsetMin from -50 to -30 gives position 10
  // and size 80, so offsetMax stays 50.
  Vector2 position = AnchoredPosition() + Vector2::Scale(shift, Vector2::One() - _pivot);
  _sizeDelta -= shift;
  Place(position);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  Vector2 shift = offset - OffsetMax();
  Vector2 position = AnchoredPosition() + Vector2::Scale(shift, _pivot);
  _sizeDelta += shift;
  Place(position);
}

Rect RectTransform::RectIn(Vector2 parentSize) const {
  // Anchors 0 and 1 under a parent 200 wide with size delta -20 give a width of 180.
  Vector2 size = Vector2::Scale(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
  Vector2 min = -Vector2::Scale(size, _pivot);
  return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::Size() const { return GetRect().Size(); }

Rect RectTransform::GetRect() const {
  const RectTransform* parent = ParentRect(*this);
  return RectIn(parent ? parent->Size() : Vector2{0, 0});
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = GetRect();
  return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
          Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  Matrix4x4 toWorld = LocalToWorldMatrix();
  for (Vector3& c : corners) c = toWorld.MultiplyPoint(c);
  return corners;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const Axis axis = edge == Edge::Left || edge == Edge::Right ? Axis::Horizontal : Axis::Vertical;
  const bool far = edge == Edge::Right || edge == Edge::Top;
  Vector2 anchorMin = _anchorMin, anchorMax = _anchorMax, delta = _sizeDelta;
  Vector2 position = AnchoredPosition();
  On(anchorMin, axis) = On(anchorMax, axis) = far ? 1.0f : 0.0f;
  On(delta, axis) = size;
  const float pivot = axis == Axis::Horizontal ? _pivot.x : _pivot.y;
  // For the right edge, inset 10, size 100 and pivot 0.5 this is -10 - 50 = -60, so the rectangle
  // ends 10 short of the parent's edge.
  On(position, axis) = far ? -inset - size * (1 - pivot) : inset + size * pivot;
  _anchorMin = anchorMin;
  _anchorMax = anchorMax;
  _sizeDelta = delta;
  Place(position);
}

std::unique_ptr<Transform> RectTransform::CopyFor(GameObject& owner) const {
  auto copy = std::make_unique<RectTransform>(owner);
  copy->SetLocalPosition(LocalPosition());
  copy->SetLocalRotation(LocalRotation());
  copy->SetLocalScale(LocalScale());
  // Assigned directly, because each setter would place the node and overwrite the local position
  // copied above.
  copy->_anchorMin = _anchorMin;
  copy->_anchorMax = _anchorMax;
  copy->_pivot = _pivot;
  copy->_sizeDelta = _sizeDelta;
  // The copy gets its parent afterwards; it starts as if placed by hand there.
  copy->_anchoredPosition = _anchoredPosition;
  copy->_placedLocal = _placedLocal;
  // Once the copy has a parent whose id is not 0, MovedByHand turns true and the anchored position
  // is derived from the copied local position.
  copy->_placedParent = 0;
  copy->_fresh = false;
  return copy;
}

void RectTransform::Register(TypeRegistry& types) {
  types.Node<RectTransform>("RectTransform")
      .Base<Transform>()
      .Setter("anchorMin", &RectTransform::SetAnchorMin, &RectTransform::AnchorMin)
      .Setter("anchorMax", &RectTransform::SetAnchorMax, &RectTransform::AnchorMax)
      .Setter("pivot", &RectTransform::SetPivot, &RectTransform::Pivot)
      .Setter("sizeDelta", &RectTransform::SetSizeDelta, &RectTransform::SizeDelta)
      .Setter("anchoredPosition", &RectTransform::SetAnchoredPosition, &RectTransform::AnchoredPosition)
      .Setter("offsetMin", &RectTransform::SetOffsetMin, &RectTransform::OffsetMin)
      .Setter("offsetMax", &RectTransform::SetOffsetMax, &RectTransform::OffsetMax);
}

}  // namespace engine
