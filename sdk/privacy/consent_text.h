#pragma once
// Puts a consent text into the UI text on the same object, from the string
// table of the player's language (ConsentStrings), when the dialog is made.
// The prefab's own text is the English one, so a text whose key the table
// lacks still reads sensibly while the content error names what is missing.
#include <string>

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace Tavrin::SDKManagement::Runtime {

class ConsentText : public engine::Component {
 public:
  std::string _key;  // "gdpr.title"

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
};

}  // namespace Tavrin::SDKManagement::Runtime
