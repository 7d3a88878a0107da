#pragma once
// The prototypes this program holds, in the order of their prototypes_game
// lines in CMakeLists.txt (the hub's order). CMake writes the definition
// from those lines, so a new prototype touches its own folder, its assets and
// its one line.
#include <vector>

#include "engine/content/prototype_declaration.h"

namespace app {

const std::vector<engine::PrototypeDeclaration>& DeclaredPrototypes();

}  // namespace app
