/*
 * Registers the abstract analytics adapter as an asset type under its class name.
 */
#include "sdk/analytics/analytics_sdk_adapter.h"

namespace Tavrin::SDKManagement::Runtime {

void AnalyticsSDKAdapter::Register(engine::TypeRegistry& types) {
  types.Asset<AnalyticsSDKAdapter>("AnalyticsSDKAdapter");
}

}  // namespace Tavrin::SDKManagement::Runtime
