#pragma once
// The four ad-unit kinds (banner, interstitial, medium rectangle, rewarded)
// registered as abstract asset types, so adapters' files can name and hold them.
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

void RegisterAdUnits(engine::TypeRegistry& types);

}  // namespace Tavrin::SDKManagement::Runtime
