/*
 * Setters for a group's flags that pass on real changes only. Raycast changes bump the version
 * shared by the canvases, so each rebuilds its hit list at its next raycast; interactability
 * changes are sent straight to the selectables.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace engine {

void CanvasGroup::SetInteractable(bool on) {
  if (_interactable == on) return;
  _interactable = on;
  NotifySelectables();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
  if (_blocksRaycasts == on) return;
  _blocksRaycasts = on;
  Canvas::NoteRaycastFlagsChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
  if (_ignoreParentGroups == on) return;
  // This flag affects both results: how the canvas folds raycast blocking down the tree, and which
  // groups decide whether a control responds. So both sides are told.
  _ignoreParentGroups = on;
  Canvas::NoteRaycastFlagsChanged();
  NotifySelectables();
}

void CanvasGroup::NotifySelectables() {
  // Only when a group changes, never per frame: the list is fine to allocate.
  std::vector<Selectable*> selectables;
  GetGameObject().GetComponentsInChildren(selectables);
  for (Selectable* s : selectables) s->OnCanvasGroupChanged();
}

void CanvasGroup::Register(TypeRegistry& types) {
  types.Component<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::_alpha)
      .Field("interactable", &CanvasGroup::_interactable)
      .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

}  // namespace engine
