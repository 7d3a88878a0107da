#pragma once
// An on/off switch: a click flips isOn (when interactable) and raises
// onValueChanged with the new value; its graphic (a check mark) is shown
// while on. In a toggle group, turning on turns the group's others off.
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Toggle() = default;
  Toggle(const Toggle&) = default;

  bool IsOn() const { return _isOn; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* Group() const { return _group.Get(); }
  void SetGroup(ToggleGroup* group);
  Graphic* CheckGraphic() const { return _graphic.Get(); }
  void SetCheckGraphic(Graphic* graphic);

  UIEvent<bool>& OnValueChanged() { return _onValueChanged; }

  static void Register(TypeRegistry& types);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Flips the value when the toggle is active and interactable.
  void OnPointerClick(PointerEventData& eventData) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool sendCallback);
  void ShowGraphic();
  void Join(ToggleGroup& group);
  void Leave();

  bool _isOn = true;
  Handle<ToggleGroup> _group;
  Handle<Graphic> _graphic;
  UIEvent<bool> _onValueChanged;
  bool _joined = false;  // registered with the group, whose rules then apply
};

}  // namespace engine
