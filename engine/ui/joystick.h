#pragma once
// An on-screen joystick (component) on the base's object, which needs a
// raycast-target graphic to catch the finger, with the knob as a child. The
// finger that presses the base drags the knob; the knob follows it within
// the base's radius. Direction() is the knob's offset over the radius: a
// 2-vector of length at most 1, exactly (0, 0) at rest, inside the dead zone
// and after release. Past the dead zone the length is rescaled to grow from
// 0 at its edge to 1 at the rim, so steering starts smoothly.
#include "engine/core/handle.h"
#include "engine/core/math/vector2.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;
class TypeRegistry;

class Joystick : public UIBehaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  Joystick() = default;
  Joystick(const Joystick&) = default;

  // Length at most 1; exactly (0, 0) when no finger holds the knob or it is within the dead zone.
  Vector2 Direction() const { return _direction; }
  bool IsHeld() const { return _pointer >= 0; }

  RectTransform* Knob() const;
  void SetKnob(RectTransform* knob);

  // Makes the type and its fields known to scene files (ui_types.cpp).
  static void Register(TypeRegistry& types);

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  void Follow(const PointerEventData& eventData);
  void Release();
  float EffectiveRadius() const;

  Handle<GameObject> _knob;
  // How far the knob may go from the centre, in the base's units; 0 or less: half the base's smaller side.
  float _radius = 0;
  // The fraction of the radius near the centre that reads as rest.
  float _deadZone = 0.1f;
  Vector2 _direction{0, 0};
  Vector2 _knobRest{0, 0};  // the knob's anchored position at the centre
  int _pointer = -1;        // the finger holding the knob, -1 for none
};

}  // namespace engine
