#pragma once
// Adapter and initializer kinds that only the tests define, loadable from
// the test assets' "Initialize", "Ads" and "Analytics" folders. Every call
// they receive goes to one journal ("name.Operation(args)"), so a test can
// check order across several of them.
#include <string>
#include <vector>

#include "engine/task/task.h"
#include "sdk/ads/mobile_ads_sdk_adapter.h"
#include "sdk/analytics/analytics_sdk_adapter.h"
#include "sdk/init/sdk_initializer.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace sdk_test {

// The calls of the running test; the fixture clears it.
std::vector<std::string>& Journal();

// Waits `Seconds` of game time, then ends, or fails with `Fail` set.
class TestInitializer : public Tavrin::SDKManagement::Runtime::SDKInitializer {
 public:
  float Seconds = 0;
  bool Fail = false;

  engine::Task<void> Initialize(bool isOptIn) override;
  void OptIn() override;
  void OptOut() override;
  static void Register(engine::TypeRegistry& types);
};

class TestAdsAdapter : public Tavrin::SDKManagement::Runtime::MobileAdsSDKAdapter {
 public:
  bool ReadyReward = false;
  bool ReadyInter = false;
  // Whether Show* calls back at once: reward first, then close.
  bool CallsBack = true;

  void Initialize() override;
  void HideBanner() override;
  void ShowBanner() override;
  void ShowMRec() override;
  void HideMRec() override;
  void ShowInter(Tavrin::SDKManagement::Runtime::AdCallback closeAction) override;
  void ShowReward(Tavrin::SDKManagement::Runtime::AdCallback rewardAction,
                  Tavrin::SDKManagement::Runtime::AdCallback closeAction) override;
  bool IsReadyReward() override;
  bool IsReadyInter() override;
  void ResetInterval() override;
  static void Register(engine::TypeRegistry& types);
};

class TestAnalyticsAdapter : public Tavrin::SDKManagement::Runtime::AnalyticsSDKAdapter {
 public:
  bool Ready = false;
  std::string Config;

  void StartEvent(int stageNo) override;
  void FailedEvent(int stageNo) override;
  void CompleteEvent(int stageNo) override;
  void DesignEvent(std::string name) override;
  void StartEvent(std::string name) override;
  void FailedEvent(std::string name) override;
  void CompleteEvent(std::string name) override;
  void SetCustomDimension01(std::string customDimension) override;
  void SetCustomDimension02(std::string customDimension) override;
  void SetCustomDimension03(std::string customDimension) override;
  std::string GetRemoteConfigsValueAsString(std::string key) override;
  std::string GetRemoteConfigsValueAsString(std::string key, std::string defaultValue) override;
  bool IsRemoteConfigsReady() override;
  std::string GetRemoteConfigsContentAsString() override;
  static void Register(engine::TypeRegistry& types);
};

void RegisterTestTypes(engine::TypeRegistry& types);

}  // namespace sdk_test
