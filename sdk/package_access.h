#pragma once
// The operations that only the SDK package itself may reach: running the
// consent flow and the SDK set-up, and binding adapters to the facades.
// Game code never binds an adapter or starts a flow; the start-up scene, the
// set-up and the package's own tests come through here.
#include <memory>

#include "sdk/ads/mobile_ads_manager.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/init/sdk_initialize.h"
#include "sdk/privacy/privacy_manager.h"

namespace Tavrin::SDKManagement::Runtime {

class PackageAccess {
 public:
  PackageAccess() = delete;

  static engine::Task<void> InitializePrivacy(PrivacyManager::InstantiateCCPA instantiateCCPA,
                                              PrivacyManager::InstantiateGDPR instantiateGDPR) {
    return PrivacyManager::Initialize(std::move(instantiateCCPA), std::move(instantiateGDPR));
  }
  static engine::Task<void> InitializeSDK() { return SDKInitialize::InitializeSDK(); }
  static engine::Task<void> InitializeAdapter(std::shared_ptr<SDKInitializer> target) {
    return SDKInitialize::InitializeAdapter(std::move(target));
  }
  static void SetAction(std::shared_ptr<AnalyticsSDKAdapter> adapter) {
    AnalyticsManager::SetAction(std::move(adapter));
  }
  static void SetAction(std::shared_ptr<MobileAdsSDKAdapter> adapter) {
    MobileAdsManager::SetAction(std::move(adapter));
  }
};

}  // namespace Tavrin::SDKManagement::Runtime
