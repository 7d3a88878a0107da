/*
 * Flips an on/off value and reconciles it with the toggle's group before anyone hears of it.
 * Clicks and both value setters end in Set, which stores the value, lets the group's rule override
 * it, then updates the check graphic and raises the event. Enabling joins the group and disabling
 * leaves it, and the rule applies only while joined.
 */
#include "engine/ui/toggle.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::Awake() {
  Selectable::Awake();
  _onValueChanged.Check(GetGameObject().Name() + "/Toggle.onValueChanged");
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = _group.Get()) Join(*g);
  ShowGraphic();
}

void Toggle::OnDisable() {
  Leave();
  Selectable::OnDisable();
}

void Toggle::Join(ToggleGroup& group) {
  group.RegisterToggle(*this);
  _joined = true;
}

void Toggle::Leave() {
  if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(*this);
  _joined = false;
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaves first, while _group still names the old group, or that group would keep this toggle's
  // pointer.
  Leave();
  _group = group;
  if (!group || !IsActiveAndEnabled()) return;
  Join(*group);
  if (_isOn) group->NotifyToggleOn(*this);
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  _graphic = graphic;
  ShowGraphic();
}

void Toggle::Set(bool on, bool sendCallback) {
  const bool was = _isOn;
  // Stored before the group is asked: when B turns on over A, A's nested Set(false) finds B on and
  // so may go off, raising A's event before B's.
  _isOn = on;
  ToggleGroup* group = _group.Get();
  if (group && _joined && group->IsActiveAndEnabled()) {
    // In a group that may not be all off, the last toggle on stays on.
    if (_isOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
      _isOn = true;
      if (!was) group->NotifyToggleOn(*this, sendCallback);
    }
  }
  if (_isOn == was) return;
  ShowGraphic();
  if (sendCallback) _onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = _graphic.Get()) g->GetCanvasRenderer().SetAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Toggle::Register(TypeRegistry& types) {
  types.Component<Toggle>("Toggle")
      .Base<Selectable>()
      .Field("isOn", &Toggle::_isOn)
      .Field("group", &Toggle::_group)
      .Field("graphic", &Toggle::_graphic)
      .Field("onValueChanged", &Toggle::_onValueChanged);
}

}  // namespace engine
