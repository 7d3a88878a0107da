/*
 * Forwards static ad calls to the functions held in one per-app Bindings record, which SetAction
 * fills from an adapter. Each call looks the record up again, so it follows whatever is bound at
 * that moment. SetAction is private and is reached through the friend PackageAccess.
 */
#include "sdk/ads/mobile_ads_manager.h"

#include <stdexcept>

#include "sdk/app_local.h"

namespace Tavrin::SDKManagement::Runtime {

namespace {

// Tests the binding first because calling an empty std::function throws std::bad_function_call.
template <class F, class... A>
void CallIfBound(const F& binding, A&&... args) {
  if (binding) binding(std::forward<A>(args)...);
}

}  // namespace

MobileAdsManager::Bindings& MobileAdsManager::GetBindings() { return AppLocal<Bindings>(); }

void MobileAdsManager::HideBanner() { CallIfBound(GetBindings()._onHideBanner); }
void MobileAdsManager::ShowBanner() { CallIfBound(GetBindings()._onShowBanner); }
void MobileAdsManager::ShowMRec() { CallIfBound(GetBindings()._onShowMRec); }
void MobileAdsManager::HideMRec() { CallIfBound(GetBindings()._onHideMRec); }
void MobileAdsManager::ResetInterval() { CallIfBound(GetBindings()._resetInterval); }
void MobileAdsManager::ShowInter(AdCallback closeAction) {
  CallIfBound(GetBindings()._onShowInter, std::move(closeAction));
}
void MobileAdsManager::ShowReward(AdCallback rewardAction, AdCallback closeAction) {
  CallIfBound(GetBindings()._onShowReward, std::move(rewardAction), std::move(closeAction));
}
bool MobileAdsManager::IsReadyInter() {
  const auto& ready = GetBindings()._isReadyInter;
  // An empty function converts to false, and the short circuit then keeps it from being called.
  return ready && ready();
}
bool MobileAdsManager::IsReadyReward() {
  const auto& ready = GetBindings()._isReadyReward;
  return ready && ready();
}

void MobileAdsManager::SetAction(std::shared_ptr<MobileAdsSDKAdapter> mobileAdsSdk) {
  if (!mobileAdsSdk) throw std::invalid_argument("MobileAdsManager::SetAction: no adapter");
  // Initialize comes before any binding is replaced, so if it throws, the former bindings stay in
  // force.
  mobileAdsSdk->Initialize();
  const auto& a = mobileAdsSdk;
  Bindings& b = GetBindings();
  // Each lambda copies the shared_ptr, so the bindings keep the adapter alive after the caller
  // lets go of it. Replacing all nine releases the shares held for a former adapter.
  b._onHideBanner = [a] { a->HideBanner(); };
  b._onShowBanner = [a] { a->ShowBanner(); };
  b._onShowMRec = [a] { a->ShowMRec(); };
  b._onHideMRec = [a] { a->HideMRec(); };
  b._resetInterval = [a] { a->ResetInterval(); };
  b._onShowInter = [a](AdCallback closeAction) { a->ShowInter(std::move(closeAction)); };
  b._onShowReward = [a](AdCallback rewardAction, AdCallback closeAction) {
    a->ShowReward(std::move(rewardAction), std::move(closeAction));
  };
  b._isReadyReward = [a] { return a->IsReadyReward(); };
  b._isReadyInter = [a] { return a->IsReadyInter(); };
}

}  // namespace Tavrin::SDKManagement::Runtime
