#pragma once
// Registers the widget library's component types (the button family, the
// guard layer and the tutorial canvas) with a type registry that holds the
// engine's and the UI's types already. Registering twice does nothing.
namespace engine {
class TypeRegistry;
}

namespace widgets {

void RegisterWidgetTypes(engine::TypeRegistry& types);

}  // namespace widgets
