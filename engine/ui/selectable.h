#pragma once
// The base of the UI's controls: an interactable flag (which canvas groups
// above can also take away), and a colour transition that tints a target
// graphic for the states normal, highlighted (a finger over it), pressed
// and disabled. The tint goes to the graphic's canvas renderer, so it
// multiplies the graphic's own colour instead of replacing it.
//
// The pointer notifications are protected: the event system reaches them
// through the handler interfaces, and a subclass that extends one calls the
// base's first.
#include "engine/core/handle.h"
#include "engine/core/math/color.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Graphic;
class TypeRegistry;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  Selectable() = default;
  Selectable(const Selectable& other);

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on);
  // Its own flag and those of the canvas groups above it.
  bool IsInteractable() const;

  const ColorBlock& Colors() const { return _colors; }
  void SetColors(const ColorBlock& colors);

  SelectionState CurrentSelectionState() const;

  // A canvas group above changed; the state is worked out again.
  void OnCanvasGroupChanged() { ApplyState(); }

  static void Register(TypeRegistry& types);

 protected:
  // The target graphic defaults to a graphic on the same object.
  void Awake() override;
  void OnEnable() override { ApplyState(); }
  void OnDisable() override;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  // Shows the state through the transition; a subclass may add its own look.
  virtual void DoStateTransition(SelectionState state);

 private:
  void ApplyState() { DoStateTransition(CurrentSelectionState()); }

  bool _interactable = true;
  Transition _transition = Transition::ColorTint;
  ColorBlock _colors;
  Handle<Graphic> _targetGraphic;
  bool _isPointerInside = false;
  bool _isPointerDown = false;
};

}  // namespace engine
