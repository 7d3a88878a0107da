#pragma once
// Puts a text of the app's string tables (ConsentStrings: the consent
// dialogs', the hub's and every scene's own) into the UI text on the same
// object, in the player's language, when the object is made. The file's own
// text is the English one, so a text whose key the table lacks still reads
// sensibly while the content error names what is missing.
#include <string>

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace Tavrin::SDKManagement::Runtime {

class LocalizedText : public engine::Component {
 public:
  std::string _key;  // "gdpr.title", "hub.hint"

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
};

}  // namespace Tavrin::SDKManagement::Runtime
