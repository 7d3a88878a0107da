#pragma once
// Every component and data-asset type of the SDK package, for scene,
// prefab and resource files. The app calls this once, after the engine's,
// the UI's and the framework's registrations (the start-up scene uses the
// framework's LoadScreen).
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

void RegisterSdkTypes(engine::TypeRegistry& types);

}  // namespace Tavrin::SDKManagement::Runtime
