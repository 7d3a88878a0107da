/*
 * Makes the ads adapter base known to the content registry as an asset type.
 */
#include "sdk/ads/mobile_ads_sdk_adapter.h"

#include "engine/content/type_registry.h"

namespace Tavrin::SDKManagement::Runtime {

void MobileAdsSDKAdapter::Register(engine::TypeRegistry& types) {
  types.Asset<MobileAdsSDKAdapter>("MobileAdsSDKAdapter");
}

}  // namespace Tavrin::SDKManagement::Runtime
