#pragma once
// The connect battle game as a prototype of the app: its name, its scenes with their hub
// titles, and its type registration.
#include "engine/content/prototype_declaration.h"

namespace connect {

engine::PrototypeDeclaration Declaration();

}  // namespace connect
