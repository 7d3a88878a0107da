/*
 * Sends static analytics calls through per-app multicast lists, one for each operation and
 * overload, which SetAction fills from an adapter. An event passes to the bound functions in turn,
 * while a query hands back an optional result. Nothing is caught on the way: an adapter that
 * throws stops the call, the error reaches game code, and adapters bound after it miss that event.
 */
#include "sdk/analytics/analytics_manager.h"

#include <stdexcept>

#include "sdk/analytics/analytics_sdk_adapter.h"
#include "sdk/app_local.h"

namespace Tavrin::SDKManagement::Runtime {

// The record is made on first use, by whichever call comes first, so an event sent before
// SetAction finds empty lists rather than no record.
AnalyticsManager::Bindings& AnalyticsManager::GetBindings() { return AppLocal<Bindings>(); }

// Invoke holds the name by value and passes a fresh copy to each function, so a lambda that moves
// its argument away cannot leave it empty for the next adapter.
void AnalyticsManager::DesignEvent(const std::string& name) { GetBindings()._design.Invoke(name); }
void AnalyticsManager::StartEvent(int stageNum) { GetBindings()._start.Invoke(stageNum); }
// Names and stage numbers go through separate lists, because a Multicast has one fixed signature.
void AnalyticsManager::StartEvent(const std::string& name) { GetBindings()._startS.Invoke(name); }
void AnalyticsManager::FailedEvent(int stageNum) { GetBindings()._failed.Invoke(stageNum); }
void AnalyticsManager::FailedEvent(const std::string& name) { GetBindings()._failedS.Invoke(name); }
void AnalyticsManager::CompleteEvent(int stageNum) { GetBindings()._complete.Invoke(stageNum); }
void AnalyticsManager::CompleteEvent(const std::string& name) { GetBindings()._completeS.Invoke(name); }
void AnalyticsManager::SetCustomDimension01(const std::string& customDimension) {
  GetBindings()._setCustomDimension01.Invoke(customDimension);
}
void AnalyticsManager::SetCustomDimension02(const std::string& customDimension) {
  GetBindings()._setCustomDimension02.Invoke(customDimension);
}
void AnalyticsManager::SetCustomDimension03(const std::string& customDimension) {
  GetBindings()._setCustomDimension03.Invoke(customDimension);
}

// An empty optional means that no adapter is bound. An adapter's empty string still arrives as a
// value, so callers can tell the two apart.
std::optional<std::string> AnalyticsManager::GetRemoteConfigsValueAsString(const std::string& key) {
  return GetBindings()._getRemoteConfigsValueAsString.Invoke(key);
}
// The default travels on to the adapter, which decides when to use it; a caller who also wants it
// while unbound has to add value_or.
std::optional<std::string> AnalyticsManager::GetRemoteConfigsValueAsString(const std::string& key,
                                                                           const std::string& defaultValue) {
  return GetBindings()._getRemoteConfigsValueAsString2.Invoke(key, defaultValue);
}
// With two adapters answering true and then false, the result is false, the last answer; with none
// bound, value_or turns the missing answer into false.
bool AnalyticsManager::IsRemoteConfigsReady() { return GetBindings()._isRemoteConfigsReady.Invoke().value_or(false); }
std::optional<std::string> AnalyticsManager::GetRemoteConfigsContentAsString() {
  return GetBindings()._getRemoteConfigsContentAsString.Invoke();
}

void AnalyticsManager::SetAction(std::shared_ptr<AnalyticsSDKAdapter> analyticsSDKAdapter) {
  // Refused before anything is added, since a null adapter captured below would fail only at a
  // later event, far from the mistake.
  if (!analyticsSDKAdapter) throw std::invalid_argument("AnalyticsManager::SetAction: no adapter");
  // Adding never replaces, so binding the same adapter twice would send it every event twice.
  Bindings& b = GetBindings();
  const auto& a = analyticsSDKAdapter;
  // In the order of the bindings above; each keeps its own share of the adapter.
  b._design.Add([a](std::string name) { a->DesignEvent(std::move(name)); });
  b._start.Add([a](int stageNo) { a->StartEvent(stageNo); });
  b._complete.Add([a](int stageNo) { a->CompleteEvent(stageNo); });
  b._failed.Add([a](int stageNo) { a->FailedEvent(stageNo); });
  b._startS.Add([a](std::string name) { a->StartEvent(std::move(name)); });
  b._completeS.Add([a](std::string name) { a->CompleteEvent(std::move(name)); });
  b._failedS.Add([a](std::string name) { a->FailedEvent(std::move(name)); });
  b._setCustomDimension01.Add([a](std::string d) { a->SetCustomDimension01(std::move(d)); });
  b._setCustomDimension02.Add([a](std::string d) { a->SetCustomDimension02(std::move(d)); });
  b._setCustomDimension03.Add([a](std::string d) { a->SetCustomDimension03(std::move(d)); });
  b._getRemoteConfigsValueAsString.Add(
      [a](std::string key) { return a->GetRemoteConfigsValueAsString(std::move(key)); });
  b._getRemoteConfigsValueAsString2.Add([a](std::string key, std::string defaultValue) {
    return a->GetRemoteConfigsValueAsString(std::move(key), std::move(defaultValue));
  });
  b._isRemoteConfigsReady.Add([a] { return a->IsRemoteConfigsReady(); });
  b._getRemoteConfigsContentAsString.Add([a] { return a->GetRemoteConfigsContentAsString(); });
}

}  // namespace Tavrin::SDKManagement::Runtime
