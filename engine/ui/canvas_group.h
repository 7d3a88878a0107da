#pragma once
// A group setting for everything below its object: an alpha that multiplies
// the graphics' alpha, whether touches can hit them (blocksRaycasts) and
// whether their controls respond (interactable). Groups nest: a group's
// values combine with those of the groups above it, unless it ignores its
// parent groups.
#include "engine/ui/raycast_filter.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class TypeRegistry;

class CanvasGroup : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  CanvasGroup() : UIBehaviour(UIKind::CanvasGroup) {}
  CanvasGroup(const CanvasGroup&) = default;

  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }
  bool Interactable() const { return _interactable; }
  // Tells the selectables below that their state may have changed.
  void SetInteractable(bool on);
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool on);
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool on);

  bool IsRaycastLocationValid(Vector2, const Camera*) override { return _blocksRaycasts; }

  static void Register(TypeRegistry& types);

 protected:
  void OnEnable() override { NotifySelectables(); }
  void OnDisable() override { NotifySelectables(); }

 private:
  void NotifySelectables();

  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine
