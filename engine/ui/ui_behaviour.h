#pragma once
// The base of the UI's components. The canvas update walks every node of a
// canvas each frame; a kind tag lets it tell graphics, canvas groups and
// layout groups apart with one cast per component instead of one per kind.
#include "engine/core/component.h"

namespace engine {

class UIBehaviour : public Component {
 public:
  enum class UIKind { Other, Graphic, CanvasGroup, Layout };
  UIKind GetUIKind() const { return _uiKind; }

 protected:
  explicit UIBehaviour(UIKind kind = UIKind::Other) : _uiKind(kind) {}
  UIBehaviour(const UIBehaviour&) = default;

 private:
  UIKind _uiKind;
};

}  // namespace engine
