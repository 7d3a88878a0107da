/*
 * Turns one finger's drag into a direction and moves the knob along. A press claims the pointer
 * id, and it and later drags with that id go to Follow, which finds the finger's offset in the
 * base's space, limits it to the radius and updates knob and direction; lifting or disabling ends
 * in Release, which rests both. Knob positions are relative to the one recorded in Awake or
 * SetKnob, so the knob must stand at its rest position at that moment.
 */
#include "engine/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/content/type_registry.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

RectTransform* Joystick::Knob() const {
  GameObject* go = _knob.Get();
  return go ? dynamic_cast<RectTransform*>(&go->GetTransform()) : nullptr;
}

void Joystick::SetKnob(RectTransform* knob) {
  _knob = knob ? &knob->GetGameObject() : nullptr;
  if (knob) _knobRest = knob->AnchoredPosition();
}

void Joystick::Awake() {
  if (RectTransform* knob = Knob()) _knobRest = knob->AnchoredPosition();
}

float Joystick::EffectiveRadius() const {
  if (_radius > 0) return _radius;
  auto* base = dynamic_cast<const RectTransform*>(&GetTransform());
  if (!base) return 0;
  const Rect r = base->GetRect();
  return 0.5f * std::min(r.width, r.height);
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || _pointer >= 0) return;  // a second finger on the base changes nothing
  _pointer = eventData.pointerId;
  Follow(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
  if (eventData.pointerId == _pointer) Follow(eventData);
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
  if (eventData.pointerId == _pointer) Release();
}

// The finger's up may never reach a disabled joystick: rest now, not at some later press.
void Joystick::OnDisable() { Release(); }

void Joystick::Follow(const PointerEventData& eventData) {
  auto* base = dynamic_cast<RectTransform*>(&GetTransform());
  const float radius = EffectiveRadius();
  Vector2 local;
  if (!base || !(radius > 0) ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, eventData.position, eventData.PressEventCamera(),
                                                                local))
    return;
  const Rect r = base->GetRect();
  // Taken from the middle of the rectangle, as the origin of `local` need not lie there.
  Vector2 offset = local - Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  const float distance = offset.Magnitude();
  if (distance > radius) offset = offset * (radius / distance);
  if (RectTransform* knob = Knob()) knob->SetAnchoredPosition(_knobRest + offset);

  const float length = std::min(distance / radius, 1.0f);
  // Kept below 1 so that the division by 1 - deadZone further down has no zero divisor.
  const float deadZone = std::clamp(_deadZone, 0.0f, 0.99f);
  if (length <= deadZone || distance <= 0) {
    _direction = {0, 0};
    return;
  }
  // Unit direction times the length past the dead zone, rescaled to reach 1 at the rim.
  const float scaled = std::min((length - deadZone) / (1 - deadZone), 1.0f);
  _direction = offset * (scaled / offset.Magnitude());
  // Rounding can leave a unit vector a hair longer than 1; callers rely on the bound.
  while (_direction.SqrMagnitude() > 1.0f) _direction = _direction * 0.9999999f;
}

void Joystick::Release() {
  _pointer = -1;
  _direction = {0, 0};
  if (RectTransform* knob = Knob()) knob->SetAnchoredPosition(_knobRest);
}

void Joystick::Register(TypeRegistry& types) {
  types.Component<Joystick>("Joystick")
      .Field("knob", &Joystick::_knob)
      .Field("radius", &Joystick::_radius)
      .Field("deadZone", &Joystick::_deadZone);
}

}  // namespace engine
