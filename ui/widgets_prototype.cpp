/*
 * Declares the widgets prototype with one Tutorial entry and its type registration.
 */
#include "ui/widgets_prototype.h"

#include "ui/widget_types.h"

namespace widgets {

engine::PrototypeDeclaration Declaration() { return {"widgets", {{"Tutorial", "hub.Tutorial"}}, &RegisterWidgetTypes}; }

}  // namespace widgets
