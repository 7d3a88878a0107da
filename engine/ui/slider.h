#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle that
// reaches from the start side to the value (or a filled image's fill
// amount) and a handle that stands at the value; a finger pressing or
// dragging in the handle's (or fill's) container sets the value. Values
// outside the range are clamped, whole numbers rounded when asked.
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Slider() = default;
  Slider(const Slider&) = default;

  float MaxValue() const { return _maxValue; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool on);
  float Value() const { return _value; }
  // Clamps (and rounds), moves the fill and handle, and raises onValueChanged when it changed.
  void SetValue(float v) { Set(v, true); }
  // 0 at the minimum, 1 at the maximum.
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  Direction GetDirection() const { return _direction; }
  void SetDirection(Direction d);
  // Rectangles are named by their objects, whose nodes must be RectTransforms.
  RectTransform* FillRect() const;
  void SetFillRect(RectTransform* rect);
  RectTransform* HandleRect() const;
  void SetHandleRect(RectTransform* rect);

  UIEvent<float>& OnValueChanged() { return _onValueChanged; }

  static void Register(TypeRegistry& types);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 private:
  void Set(float v, bool sendCallback);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  bool Horizontal() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft; }
  bool Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

  Handle<GameObject> _fillRect;
  Handle<GameObject> _handleRect;
  Direction _direction = Direction::LeftToRight;
  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  float _value = 0;
  UIEvent<float> _onValueChanged;
};

}  // namespace engine
