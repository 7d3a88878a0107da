#pragma once
// The one door from game code to the analytics SDK. Each operation calls
// what is bound to it; until the SDK set-up binds an adapter every event
// does nothing and every query answers nothing (std::nullopt) or false, so
// game code may call at any time. Binding appends: with two adapters bound
// every event reaches both, in binding order, and a query asks both and
// answers with the one bound last.
#include <memory>
#include <optional>
#include <string>

#include "sdk/multicast.h"

namespace Tavrin::SDKManagement::Runtime {

class AnalyticsSDKAdapter;

class AnalyticsManager {
 public:
  AnalyticsManager() = delete;

  static void DesignEvent(const std::string& name);
  static void StartEvent(int stageNum);
  static void StartEvent(const std::string& name);
  static void FailedEvent(int stageNum);
  static void FailedEvent(const std::string& name);
  static void CompleteEvent(int stageNum);
  static void CompleteEvent(const std::string& name);
  static void SetCustomDimension01(const std::string& customDimension);
  static void SetCustomDimension02(const std::string& customDimension);
  static void SetCustomDimension03(const std::string& customDimension);
  // Nothing (not the default) while unbound.
  static std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key);
  static std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key,
                                                                  const std::string& defaultValue);
  static bool IsRemoteConfigsReady();
  static std::optional<std::string> GetRemoteConfigsContentAsString();

 private:
  friend class PackageAccess;

  struct Bindings {
    Multicast<void(std::string)> _design;
    Multicast<void(int)> _start;
    Multicast<void(int)> _complete;
    Multicast<void(int)> _failed;
    Multicast<void(std::string)> _startS;
    Multicast<void(std::string)> _completeS;
    Multicast<void(std::string)> _failedS;
    Multicast<void(std::string)> _setCustomDimension01;
    Multicast<void(std::string)> _setCustomDimension02;
    Multicast<void(std::string)> _setCustomDimension03;
    Multicast<std::string(std::string)> _getRemoteConfigsValueAsString;
    Multicast<std::string(std::string, std::string)> _getRemoteConfigsValueAsString2;
    Multicast<bool()> _isRemoteConfigsReady;
    Multicast<std::string()> _getRemoteConfigsContentAsString;
  };
  static Bindings& GetBindings();

  // Appends the adapter's operations to every binding; the bindings keep it alive.
  static void SetAction(std::shared_ptr<AnalyticsSDKAdapter> analyticsSDKAdapter);
};

}  // namespace Tavrin::SDKManagement::Runtime
