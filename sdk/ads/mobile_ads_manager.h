#pragma once
// The one door from game code to the ads SDK. Each operation calls what is
// bound to it; until the SDK set-up binds an adapter every show or hide does
// nothing (no callback is ever called) and both readiness queries are
// false. Binding replaces: a second adapter takes over every operation and
// the first hears nothing more from the facade.
#include <functional>
#include <memory>

#include "sdk/ads/mobile_ads_sdk_adapter.h"

namespace Tavrin::SDKManagement::Runtime {

class MobileAdsManager {
 public:
  MobileAdsManager() = delete;

  static void HideBanner();
  static void ShowBanner();
  static void ShowMRec();
  static void HideMRec();
  static void ResetInterval();
  static void ShowInter(AdCallback closeAction);
  static void ShowReward(AdCallback rewardAction, AdCallback closeAction);
  static bool IsReadyInter();
  static bool IsReadyReward();

 private:
  friend class PackageAccess;

  struct Bindings {
    std::function<void()> _onHideBanner;
    std::function<void()> _onShowBanner;
    std::function<void()> _onShowMRec;
    std::function<void()> _onHideMRec;
    std::function<void()> _resetInterval;
    std::function<void(AdCallback)> _onShowInter;
    std::function<void(AdCallback, AdCallback)> _onShowReward;
    std::function<bool()> _isReadyReward;
    std::function<bool()> _isReadyInter;
  };
  static Bindings& GetBindings();

  // Initialises the adapter, then points every binding at it.
  static void SetAction(std::shared_ptr<MobileAdsSDKAdapter> mobileAdsSdk);
};

}  // namespace Tavrin::SDKManagement::Runtime
