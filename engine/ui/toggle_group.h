#pragma once
// Keeps at most one of its toggles on: a toggle of the group that turns on
// turns the others off. Without allowSwitchOff one of them always stays on.
#include <vector>

#include "engine/ui/ui_behaviour.h"

namespace engine {

class Toggle;
class TypeRegistry;

class ToggleGroup : public UIBehaviour {
 public:
  ToggleGroup() = default;
  // A copy starts with no toggles; they join it as they are enabled.
  ToggleGroup(const ToggleGroup& other) : UIBehaviour(other), _allowSwitchOff(other._allowSwitchOff) {}

  bool AllowSwitchOff() const { return _allowSwitchOff; }
  void SetAllowSwitchOff(bool on) { _allowSwitchOff = on; }

  // Toggles join while they are enabled and in the group.
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  // `toggle` turned on: every other toggle of the group turns off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;

  static void Register(TypeRegistry& types);

 private:
  bool _allowSwitchOff = false;
  std::vector<Toggle*> _toggles;  // each leaves when it is disabled, so none outlives its entry
};

}  // namespace engine
