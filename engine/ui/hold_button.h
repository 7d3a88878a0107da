#pragma once
// A button held down rather than clicked: onPress runs when a finger goes
// down on it (while it is interactable), onRelease when that finger lifts,
// wherever it lifts. A button disabled, or made not interactable, while held
// is released then, so what it holds never stays on. Other fingers that come
// down while it is held are ignored.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class HoldButton : public Selectable {
 public:
  HoldButton() = default;
  HoldButton(const HoldButton& other) : Selectable(other), _onPress(other._onPress), _onRelease(other._onRelease) {}

  UIEvent<>& OnPress() { return _onPress; }
  UIEvent<>& OnRelease() { return _onRelease; }
  bool IsHeld() const { return _pointer >= 0; }

  static void Register(TypeRegistry& types);

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  void Release();

  UIEvent<> _onPress;
  UIEvent<> _onRelease;
  int _pointer = -1;  // the finger holding it, -1 for none
};

}  // namespace engine
