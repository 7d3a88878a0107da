/*
 * Holds the joined toggles as plain pointers and switches the others off when one turns on.
 * Toggles add and remove themselves, and ask AnyTogglesOn whether one of them may go off.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/content/type_registry.h"
#include "engine/ui/toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  // Joining twice keeps one entry, so leaving once removes the toggle entirely.
  if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) _toggles.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) { std::erase(_toggles, &toggle); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // By index: a listener may take a toggle out of the group.
  for (std::size_t i = 0; i < _toggles.size(); ++i)
    if (_toggles[i] != &toggle) _toggles[i]->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(_toggles.begin(), _toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::Register(TypeRegistry& types) {
  types.Component<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::_allowSwitchOff);
}

}  // namespace engine
