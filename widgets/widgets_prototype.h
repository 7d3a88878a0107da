#pragma once
// The widget library's tutorial sample as a prototype of the app: its name, its scenes with their hub
// titles, and its type registration.
#include "engine/content/prototype_declaration.h"

namespace widgets {

engine::PrototypeDeclaration Declaration();

}  // namespace widgets
