#include "widgets/widgets_prototype.h"

#include "widgets/widget_types.h"

namespace widgets {

engine::PrototypeDeclaration Declaration() { return {"widgets", {{"Tutorial", "hub.Tutorial"}}, &RegisterWidgetTypes}; }

}  // namespace widgets
