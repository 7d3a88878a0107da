#include "sdk/privacy/privacy_settings.h"

#include "engine/content/resources.h"
#include "engine/content/type_registry.h"

namespace Tavrin::SDKManagement::Runtime {

// The content cache keeps the asset for the life of the app, so a reference to it stays good.
const PrivacySettings& PrivacySettings::Get() { return *engine::Resources::Load<PrivacySettings>(kResourcePath); }

void PrivacySettings::Register(engine::TypeRegistry& types) {
  types.Asset<PrivacySettings>("PrivacySettings").Field("PrivacyPolicyUrl", &PrivacySettings::PrivacyPolicyUrl);
}

}  // namespace Tavrin::SDKManagement::Runtime
