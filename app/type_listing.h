#pragma once
// `prototypes --list-types [TYPE]`: what scene and asset files may name, from
// the same registrations the app loads its scenes with.
#include <string>

namespace app {

// Prints every registered type, or `typeName` in full, to stdout and returns
// the exit status: 0, or 2 with a one-line reason on stderr for a name that
// nothing is registered under.
int ListTypes(const std::string& typeName);

}  // namespace app
