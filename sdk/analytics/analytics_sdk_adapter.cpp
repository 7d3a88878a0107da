/*
 * Enters the analytics adapter base in the content registry, under its own class name.
 */
#include "sdk/analytics/analytics_sdk_adapter.h"

#include "engine/content/type_registry.h"

namespace Tavrin::SDKManagement::Runtime {

void AnalyticsSDKAdapter::Register(engine::TypeRegistry& types) {
  types.Asset<AnalyticsSDKAdapter>("AnalyticsSDKAdapter");
}

}  // namespace Tavrin::SDKManagement::Runtime
