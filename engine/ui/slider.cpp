/*
 * Keeps a value within its limits and shows it by moving the anchors of the fill and handle inside
 * their containers. A press or drag goes through UpdateDrag, which turns the screen point into a
 * 0..1 share of the container, then through SetNormalizedValue to Set. Set clamps, stores, redraws
 * and raises the event, in that order. Changes to the limits or direction redraw even when the
 * value stays the same.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_image.h"

namespace engine {

namespace {

RectTransform* NodeOf(const Handle<GameObject>& object) { return object ? object->GetNode<RectTransform>() : nullptr; }

}  // namespace

void Slider::Awake() {
  Selectable::Awake();
  _onValueChanged.Check(GetGameObject().Name() + "/Slider.onValueChanged");
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // The registry binds the value as a plain field, so one that was loaded has not been through
  // Clamp yet. It is corrected here without raising the event.
  Set(_value, false);
  UpdateVisuals();
}

RectTransform* Slider::FillRect() const { return NodeOf(_fillRect); }
RectTransform* Slider::HandleRect() const { return NodeOf(_handleRect); }

void Slider::SetFillRect(RectTransform* rect) {
  _fillRect = rect ? &rect->GetGameObject() : nullptr;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  _handleRect = rect ? &rect->GetGameObject() : nullptr;
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  _maxValue = v;
  Set(_value, true);
  // Set returns early when the value is unchanged, yet its share of the range has moved: 5 of 10
  // is 0.5, 5 of 20 is 0.25.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  _wholeNumbers = on;
  Set(_value, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
  _direction = d;
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  // Ordering the limits first lets a slider run with its minimum above its maximum.
  v = Mathf::Clamp(v, std::fmin(_minValue, _maxValue), std::fmax(_minValue, _maxValue));
  return _wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero below.
  if (_maxValue == _minValue) return 0;
  return Mathf::Clamp01((_value - _minValue) / (_maxValue - _minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(_minValue + (_maxValue - _minValue) * Mathf::Clamp01(n)); }

void Slider::Set(float v, bool sendCallback) {
  v = Clamp(v);
  if (v == _value) return;
  _value = v;
  // Redrawn before the event, so listeners find the fill and handle already at the new value.
  UpdateVisuals();
  if (sendCallback) _onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool horizontal = Horizontal();
  // The share measured from the left or bottom. RightToLeft at 0.3 gives 0.7: the fill spans
  // anchors 0.7 to 1, and both handle anchors stand at 0.7.
  const float at = Reversed() ? 1 - n : n;
  if (RectTransform* fill = FillRect()) {
    Vector2 min{0, 0}, max{1, 1};
    auto* image = fill->GetGameObject().GetComponent<UIImage>();
    if (image && image->GetType() == UIImage::Type::Filled) {
      // A filled image shows the value by its amount, so its anchors keep spanning the whole
      // container.
      image->SetFillAmount(n);
    } else if (Reversed()) {
      (horizontal ? min.x : min.y) = at;
    } else {
      (horizontal ? max.x : max.y) = at;
    }
    fill->SetAnchorMin(min);
    fill->SetAnchorMax(max);
  }
  if (RectTransform* handle = HandleRect()) {
    Vector2 min{0, 0}, max{1, 1};
    (horizontal ? min.x : min.y) = at;
    (horizontal ? max.x : max.y) = at;
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* moving = HandleRect() ? HandleRect() : FillRect();
  auto* container = moving ? dynamic_cast<RectTransform*>(moving->Parent()) : nullptr;
  if (!container) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, eventData.position,
                                                                eventData.PressEventCamera(), local))
    return;
  const Rect r = container->GetRect();
  const float span = Horizontal() ? r.width : r.height;
  if (!(span > 0)) return;
  // The local point counts from the container's pivot, so the rectangle's corner is subtracted. In
  // a container 200 wide with pivot 0.5, x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 when
  // reversed. Points beyond the ends are held at 0 or 1.
  const float along = Mathf::Clamp01(Horizontal() ? (local.x - r.x) / span : (local.y - r.y) / span);
  SetNormalizedValue(Reversed() ? 1 - along : along);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  // Checked on each drag event, because the slider may be disabled while the finger is still down.
  if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::Register(TypeRegistry& types) {
  types.Enum<Direction>("Slider.Direction", {{"LeftToRight", Direction::LeftToRight},
                                             {"RightToLeft", Direction::RightToLeft},
                                             {"BottomToTop", Direction::BottomToTop},
                                             {"TopToBottom", Direction::TopToBottom}});
  types.Component<Slider>("Slider")
      .Base<Selectable>()
      .Field("fillRect", &Slider::_fillRect)
      .Field("handleRect", &Slider::_handleRect)
      .Field("direction", &Slider::_direction)
      .Field("minValue", &Slider::_minValue)
      .Field("maxValue", &Slider::_maxValue)
      .Field("wholeNumbers", &Slider::_wholeNumbers)
      .Field("value", &Slider::_value)
      .Field("onValueChanged", &Slider::_onValueChanged);
}

}  // namespace engine
