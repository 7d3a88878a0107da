#pragma once
// The rope snake and the small physics and camera prototypes as a prototype of the app: its name, its scenes with their hub
// titles, and its type registration.
#include "engine/content/prototype_declaration.h"

namespace physics {

engine::PrototypeDeclaration Declaration();

}  // namespace physics
