/*
 * Looks up the text for its key when the object awakes and hands it to the text component beside
 * it, which must exist.
 */
#include "sdk/privacy/localized_text.h"

#include <stdexcept>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "sdk/privacy/consent_strings.h"

namespace Tavrin::SDKManagement::Runtime {

void LocalizedText::Awake() {
  engine::Text* text = GetComponent<engine::Text>();
  if (!text) throw std::logic_error("LocalizedText on '" + GetGameObject().Name() + "' has no Text beside it");
  // The lookup finishes before SetText starts, so if it throws, the old text stays.
  text->SetText(ConsentStrings::Text(ConsentStrings::CurrentLanguage(), _key));
}

void LocalizedText::Register(engine::TypeRegistry& types) {
  types.Component<LocalizedText>("LocalizedText").Field("_key", &LocalizedText::_key);
}

}  // namespace Tavrin::SDKManagement::Runtime
