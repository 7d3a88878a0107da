#pragma once
// A push button: a selectable that raises onClick when a finger goes down
// and up on it while it is interactable.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Button() = default;
  Button(const Button&) = default;

  UIEvent<>& OnClick() { return _onClick; }

  static void Register(TypeRegistry& types);

 protected:
  // Checks the scene's click calls; subclasses that override it call the base.
  void Awake() override;
  // Raises onClick when the button is active and interactable.
  void OnPointerClick(PointerEventData& eventData) override;

 private:
  UIEvent<> _onClick;
};

}  // namespace engine
