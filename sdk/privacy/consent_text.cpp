/*
 * Fills the Text beside it from the table for the device's language, once, in Awake. A missing
 * table or key throws before SetText is called, so the prefab's own text stays in place.
 */
#include "sdk/privacy/consent_text.h"

#include <stdexcept>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "sdk/privacy/consent_strings.h"

namespace Tavrin::SDKManagement::Runtime {

void ConsentText::Awake() {
  engine::Text* text = GetComponent<engine::Text>();
  if (!text) throw std::logic_error("ConsentText on '" + GetGameObject().Name() + "' has no Text beside it");
  text->SetText(ConsentStrings::Text(ConsentStrings::CurrentLanguage(), _key));
}

void ConsentText::Register(engine::TypeRegistry& types) {
  types.Component<ConsentText>("ConsentText").Field("_key", &ConsentText::_key);
}

}  // namespace Tavrin::SDKManagement::Runtime
