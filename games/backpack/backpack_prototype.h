#pragma once
// The backpack board as a prototype of the app: its name, its scenes with their hub
// titles, and its type registration.
#include "engine/content/prototype_declaration.h"

namespace backpack {

engine::PrototypeDeclaration Declaration();

}  // namespace backpack
