#pragma once
// The content types the engine itself owns: node kinds, and the components
// and assets of engine modules. The app calls this before its own
// registrations (a module's types go here as one call to that module's
// registration function).
#include "engine/content/type_registry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types);

}  // namespace engine
