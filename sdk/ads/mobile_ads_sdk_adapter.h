#pragma once
// The ads SDK as the app sees it: a data asset in the resource folder "Ads"
// that a concrete adapter derives from for one SDK. Banners and medium
// rectangles stay until hidden; interstitials and rewarded ads are
// full-screen, and the adapter calls back when one closes (closeAction) or
// has earned its reward (rewardAction). ResetInterval restarts the
// adapter's own pause between ads.
#include <functional>

#include "engine/content/asset.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

using AdCallback = std::function<void()>;

class MobileAdsSDKAdapter : public engine::Asset {
 public:
  virtual void Initialize() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void ShowMRec() = 0;
  virtual void HideMRec() = 0;
  virtual void ShowInter(AdCallback closeAction) = 0;
  virtual void ShowReward(AdCallback rewardAction, AdCallback closeAction) = 0;
  virtual bool IsReadyReward() = 0;
  virtual bool IsReadyInter() = 0;
  virtual void ResetInterval() = 0;

  static void Register(engine::TypeRegistry& types);
};

}  // namespace Tavrin::SDKManagement::Runtime
