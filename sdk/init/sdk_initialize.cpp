/*
 * Runs the set-up in two stages: one InitializeAdapter task per loaded initializer, all awaited
 * together, then the binding of the facades through PackageAccess. InitializeAdapter catches what
 * its initializer throws, so one failure does not keep the others from finishing or the binding
 * from happening.
 */
#include "sdk/init/sdk_initialize.h"

#include <exception>
#include <typeinfo>
#include <vector>

#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "sdk/ads/mobile_ads_sdk_adapter.h"
#include "sdk/analytics/analytics_sdk_adapter.h"
#include "sdk/init/sdk_initializer.h"
#include "sdk/package_access.h"
#include "sdk/privacy/privacy_manager.h"

namespace Tavrin::SDKManagement::Runtime {

namespace {

// Rethrows because an exception_ptr shows its type only to a catch clause; the text is copied into
// the returned string.
std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an error that is no std::exception";
  }
}

}  // namespace

// typeid on a reference to a polymorphic object gives the concrete class, so the log names the
// derived initializer.
std::string SDKInitialize::Describe(const SDKInitializer& target) {
  return target.Name() + " (" + engine::DemangledTypeName(typeid(target)) + ")";
}

engine::Task<void> SDKInitialize::InitializeSDK() {
  std::vector<engine::Task<void>> running;
  // Each starts at once and runs to its first wait, so all are under way together.
  for (auto& initializer : engine::Resources::LoadAll<SDKInitializer>("Initialize"))
    running.push_back(InitializeAdapter(std::move(initializer)));
  if (!running.empty()) co_await engine::WhenAll(std::move(running));

  // Only the first adapter is used; with an empty folder SetAction is not called at all.
  if (auto ads = engine::Resources::LoadAll<MobileAdsSDKAdapter>("Ads"); !ads.empty())
    PackageAccess::SetAction(ads.front());
  if (auto analytics = engine::Resources::LoadAll<AnalyticsSDKAdapter>("Analytics"); !analytics.empty())
    PackageAccess::SetAction(analytics.front());
}

engine::Task<void> SDKInitialize::InitializeAdapter(std::shared_ptr<SDKInitializer> target) {
  const std::string name = Describe(*target);
  engine::Log::Info("___{} initialize", name);
  try {
    co_await target->Initialize(PrivacyManager::IsOptIn());
    // The captured shared_ptr keeps the initializer alive for as long as the list holds the
    // callback.
    PrivacyManager::OptIn().Add([target] { target->OptIn(); });
    PrivacyManager::OptOut().Add([target] { target->OptOut(); });
    engine::Log::Info("___{} initialized", name);
  } catch (...) {
    engine::Log::Error("___{} initialize failed", name);
    // The reason on a line of its own, so the failure line stays the same whatever went wrong.
    engine::Log::Info("___{}: {}", name, ErrorText(std::current_exception()));
  }
}

}  // namespace Tavrin::SDKManagement::Runtime
