/*
 * Works out where a group's content starts from its padding and alignment, and makes both settings
 * known to scene files.
 */
#include "engine/ui/layout_group.h"

#include "engine/content/type_registry.h"

namespace engine {

float LayoutGroup::StartOffset(int axis, float available, float required) const {
  const float along = axis == 0 ? HorizontalPlace(_childAlignment) : VerticalPlace(_childAlignment);
  const float padding = static_cast<float>(axis == 0 ? _padding.Horizontal() : _padding.Vertical());
  const float lead = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
  // The space left over is shared out by `along`. With 500 available, 300 required and padding of
  // 20 left and 30 right, 150 is left; an `along` of 0.5 starts the content at 95.
  return lead + (available - required - padding) * along;
}

void LayoutGroup::Register(TypeRegistry& types) {
  types.Struct<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  types.Component<LayoutGroup>("LayoutGroup")
      .Field("padding", &LayoutGroup::_padding)
      .Field("childAlignment", &LayoutGroup::_childAlignment);
}

}  // namespace engine
