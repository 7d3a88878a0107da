/*
 * Both handles are filled from content through the field names given in Register, and while either
 * is empty LateUpdate leaves the text as it is.
 */
#include "sdk/startup/loading_label.h"

#include "engine/content/type_registry.h"

namespace Tavrin::SDKManagement::Runtime {

void LoadingLabel::LateUpdate() {
  if (!_loadScreen || !_text) return;
  if (_text->GetText() != _loadScreen->loadingText) _text->SetText(_loadScreen->loadingText);
}

void LoadingLabel::Register(engine::TypeRegistry& types) {
  types.Component<LoadingLabel>("LoadingLabel")
      .Field("_loadScreen", &LoadingLabel::_loadScreen)
      .Field("_text", &LoadingLabel::_text);
}

}  // namespace Tavrin::SDKManagement::Runtime
