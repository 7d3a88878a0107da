/*
 * Enters the four ad-unit classes in the type registry, each under a string equal to its C++ class
 * name, the spelling "BannarAd" included.
 */
#include "sdk/ads/ad_units.h"

#include "engine/content/type_registry.h"
#include "sdk/ads/bannar_ad.h"
#include "sdk/ads/inter_ad.h"
#include "sdk/ads/mrec_ad.h"
#include "sdk/ads/reward_ad.h"

namespace Tavrin::SDKManagement::Runtime {

void RegisterAdUnits(engine::TypeRegistry& types) {
  types.Asset<BannarAd>("BannarAd");
  types.Asset<InterAd>("InterAd");
  types.Asset<MRecAd>("MRecAd");
  types.Asset<RewardAd>("RewardAd");
}

}  // namespace Tavrin::SDKManagement::Runtime
