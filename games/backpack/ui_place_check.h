#pragma once
// UIPlaceCheck: marks one cell of the board's grid and keeps its image and
// rectangle at hand; Awake gives a plain object both. The board paints the
// cells itself; UpdateImage is the place where a cell would show its own
// placement state, and does nothing yet.
#include "engine/core/component.h"

namespace engine {
class RectTransform;
class TypeRegistry;
class UIImage;
}  // namespace engine

class UIPlaceCheck : public engine::Component {
 public:
  engine::UIImage* Image = nullptr;  // looked up (or added) on Awake
  engine::RectTransform* UIRect = nullptr;

  void UpdateImage() {}

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
};
