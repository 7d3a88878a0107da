#pragma once
// What a prototype says about itself, once, in its own folder: its name, the
// scenes it owns with the string-table key of each one's hub title, and the
// function that makes its types known to content files. The app gathers the
// declarations of every prototype its build names (one CMake line each) and
// builds the hub, the build list and the type registry from them.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;
class TypeRegistry;

struct PrototypeScene {
  std::string name;      // the build list name; its file is scenes/<name>.scene.json unless `build` is given
  std::string titleKey;  // what its hub button says, as a key of the string tables
  std::function<void(Scene&)> build = {};  // a scene built in code, in place of a file
};

struct PrototypeDeclaration {
  std::string name;                      // as on its CMake line
  std::vector<PrototypeScene> scenes;    // in the order the hub lists them
  void (*registerTypes)(TypeRegistry&);  // idempotent, as every registration function
};

}  // namespace engine
