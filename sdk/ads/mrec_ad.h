#pragma once
// A medium-rectangle unit, shown and hidden like a banner. A single ad unit a concrete ads
// adapter may build on, initialised with its unit identifier for iOS and for
// Android (on Android the second applies).
#include <string>

#include "engine/content/asset.h"
#include "sdk/ads/mobile_ads_sdk_adapter.h"

namespace Tavrin::SDKManagement::Runtime {

class MRecAd : public engine::Asset {
 public:
  virtual void Initialize(std::string iOSID, std::string androidID) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace Tavrin::SDKManagement::Runtime
