/*
 * Turns pointer notifications, the control's own flag and the canvas groups above it into one
 * selection state, and tints the target graphic for it. The pointer methods only record a flag and
 * call ApplyState, which works the state out afresh and passes it to the virtual
 * DoStateTransition. Since no state is stored, whatever changes one of its inputs has to lead to
 * ApplyState, or the old tint stays on screen.
 */
#include "engine/ui/selectable.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

// The pointer flags are left out, so a copy of a pressed control starts unpressed.
Selectable::Selectable(const Selectable& other)
    : UIBehaviour(other),
      _interactable(other._interactable),
      _transition(other._transition),
      _colors(other._colors),
      _targetGraphic(other._targetGraphic) {}

void Selectable::Awake() {
  if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Cleared so that OnEnable does not bring the control back still pressed or highlighted.
  _isPointerInside = false;
  _isPointerDown = false;
  if (Graphic* g = _targetGraphic.Get(); g && _transition == Transition::ColorTint)
    g->GetCanvasRenderer().SetColor(Color::White());
}

void Selectable::SetInteractable(bool on) {
  if (_interactable == on) return;
  _interactable = on;
  ApplyState();
}

bool Selectable::IsInteractable() const {
  if (!_interactable) return false;
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (const auto& c : t->GetGameObject().Components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->Enabled()) continue;
      if (!group->Interactable()) return false;
      // The flag takes effect only after the whole object has been looked at, so another enabled
      // group on the same object can still refuse.
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) break;
  }
  return true;
}

void Selectable::SetColors(const ColorBlock& colors) {
  _colors = colors;
  ApplyState();
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
  // The order is the priority: a disabled control never shows a press, and a held one stays
  // pressed after the finger slides off it.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_isPointerDown) return SelectionState::Pressed;
  if (_isPointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state) {
  Graphic* g = _targetGraphic.Get();
  if (!g || _transition != Transition::ColorTint) return;
  Color tint = _colors.normalColor;
  switch (state) {
    case SelectionState::Normal: tint = _colors.normalColor; break;
    case SelectionState::Highlighted: tint = _colors.highlightedColor; break;
    case SelectionState::Pressed: tint = _colors.pressedColor; break;
    case SelectionState::Disabled: tint = _colors.disabledColor; break;
  }
  const float m = _colors.colorMultiplier;
  // The multiplier scales alpha too: a disabled alpha of 0.5 with multiplier 2 becomes 1.
  g->GetCanvasRenderer().SetColor({tint.r * m, tint.g * m, tint.b * m, tint.a * m});
}

void Selectable::OnPointerDown(PointerEventData&) {
  _isPointerDown = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  _isPointerDown = false;
  ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _isPointerInside = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  _isPointerInside = false;
  ApplyState();
}

void Selectable::Register(TypeRegistry& types) {
  types.Enum<Transition>("Selectable.Transition", {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
  types.Struct<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier);
  types.Component<Selectable>("Selectable")
      .Field("interactable", &Selectable::_interactable)
      .Field("transition", &Selectable::_transition)
      .Field("colors", &Selectable::_colors)
      .Field("targetGraphic", &Selectable::_targetGraphic);
}

}  // namespace engine
