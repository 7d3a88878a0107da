/*
 * Registers the initializer base as an asset type, which FaceBookInitializer names as its Base.
 */
#include "sdk/init/sdk_initializer.h"

#include "engine/content/type_registry.h"

namespace Tavrin::SDKManagement::Runtime {

void SDKInitializer::Register(engine::TypeRegistry& types) { types.Asset<SDKInitializer>("SDKInitializer"); }

}  // namespace Tavrin::SDKManagement::Runtime
