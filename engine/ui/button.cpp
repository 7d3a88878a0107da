/*
 * Turns a pointer click into the onClick event, but only while the button is active and
 * interactable; Awake first has the event check itself under a name that says which object it
 * belongs to.
 */
#include "engine/ui/button.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"

namespace engine {

void Button::Awake() {
  Selectable::Awake();
  _onClick.Check(GetGameObject().Name() + "/Button.onClick");
}

void Button::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  _onClick.Invoke();
}

void Button::Register(TypeRegistry& types) {
  types.Component<Button>("Button").Base<Selectable>().Field("onClick", &Button::_onClick);
}

}  // namespace engine
