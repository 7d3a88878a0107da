/*
 * Turns pointer downs and ups into paired onPress and onRelease events, keeping only the id of the
 * holding pointer between them. Lifting that finger, disabling the button and losing
 * interactability all end in Release, which does nothing when no pointer holds.
 */
#include "engine/ui/hold_button.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"

namespace engine {

void HoldButton::Awake() {
  Selectable::Awake();
  _onPress.Check(GetGameObject().Name() + "/HoldButton.onPress");
  _onRelease.Check(GetGameObject().Name() + "/HoldButton.onRelease");
}

// A canvas group above may take interaction away while a finger holds it.
void HoldButton::Update() {
  if (IsHeld() && !IsInteractable()) Release();
}

void HoldButton::OnDisable() {
  Release();
  Selectable::OnDisable();
}

void HoldButton::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (IsHeld() || !IsActiveAndEnabled() || !IsInteractable()) return;
  _pointer = eventData.pointerId;
  _onPress.Invoke();
}

void HoldButton::OnPointerUp(PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  if (eventData.pointerId == _pointer) Release();
}

void HoldButton::Release() {
  if (!IsHeld()) return;
  // Cleared before the event runs: a listener that disables the button comes back into Release,
  // finds nothing held and does not fire onRelease twice.
  _pointer = -1;
  _onRelease.Invoke();
}

void HoldButton::Register(TypeRegistry& types) {
  types.Component<HoldButton>("HoldButton")
      .Base<Selectable>()
      .Field("onPress", &HoldButton::_onPress)
      .Field("onRelease", &HoldButton::_onRelease);
}

}  // namespace engine
