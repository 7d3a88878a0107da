#pragma once
// The framework's components that scene files may name.
#include "engine/content/type_registry.h"

namespace GameSystem {

void RegisterFrameworkTypes(engine::TypeRegistry& types);

}  // namespace GameSystem
