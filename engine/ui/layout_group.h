#pragma once
// The base of layout groups: components that place the active child
// rectangles of their object, inside a padding, aligned by childAlignment
// when they do not fill the space. The canvas update calls SetLayout on the
// way down, after the group's own rectangle is placed and before its
// children are visited, so a layout is always current when drawn.
#include "engine/ui/text_anchor.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;
class TypeRegistry;

// Insets from the four sides, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public UIBehaviour {
 public:
  const RectOffset& Padding() const { return _padding; }
  void SetPadding(RectOffset padding) { _padding = padding; }

  // Places the active RectTransform children of `node` (this group's node).
  virtual void SetLayout(RectTransform& node) = 0;

  static void Register(TypeRegistry& types);

 protected:
  LayoutGroup() : UIBehaviour(UIKind::Layout) {}
  LayoutGroup(const LayoutGroup&) = default;

  // Where content `required` wide (without padding) starts on an axis
  // (0 horizontal, from the left; 1 vertical, from the top) of a space `available` long.
  float StartOffset(int axis, float available, float required) const;

 private:
  RectOffset _padding;
  TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

}  // namespace engine
