#pragma once
// Every component and data-asset type of the SDK package, for scene,
// prefab and resource files. The app calls this once, after the engine's and
// the UI's registrations.
#include "engine/content/type_registry.h"

namespace Tavrin::SDKManagement::Runtime {

void RegisterSdkTypes(engine::TypeRegistry& types);

}  // namespace Tavrin::SDKManagement::Runtime
