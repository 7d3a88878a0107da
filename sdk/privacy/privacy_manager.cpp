#include "sdk/privacy/privacy_manager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/content/resources.h"
#include "sdk/app_local.h"
#include "sdk/privacy/ccpa_dialog.h"
#include "sdk/privacy/gdpr_dialog.h"
#include "sdk/privacy/privacy_data_manager.h"
#include "sdk/privacy/privacy_target_check_tool.h"

namespace Tavrin::SDKManagement::Runtime {

namespace {

// Every tool of the folder says yes; the first no ends the questioning, and an empty folder counts as yes.
bool EveryToolAgrees(std::string_view folder) {
  for (const auto& tool : engine::Resources::LoadAll<PrivacyTargetCheckTool>(folder))
    if (!tool->IsTarget()) return false;
  return true;
}

// The dialog a maker puts in the scene; a missing maker or a missing dialog is an error naming the law.
template <class Maker>
auto& Make(const Maker& make, const char* law) {
  if (!make) throw std::invalid_argument(std::string("no ") + law + " dialog maker was given");
  auto* dialog = make();
  if (!dialog) throw std::runtime_error(std::string("the ") + law + " dialog maker gave no dialog");
  return *dialog;
}

}  // namespace

PrivacyManager::State& PrivacyManager::GetState() { return AppLocal<State>(); }

PrivacyManager::PrivacyData& PrivacyManager::Record() {
  auto& record = GetState().playerPrivacyData;
  if (!record) throw std::logic_error("PrivacyManager: the consent flow has not built its record yet");
  return *record;
}

bool PrivacyManager::IsOptIn() { return Record().IsOptIn; }
bool PrivacyManager::IsEUUser() { return Record().IsEUUser; }
bool PrivacyManager::IsCalifolniaUser() { return Record().IsCalifolniaUser; }
bool PrivacyManager::IsRequireAtt() { return Record().IsRequireAtt; }
bool PrivacyManager::IsIos() { return Record().IsIos; }
bool PrivacyManager::IsRequireOptCheck() { return IsEUUser() || IsCalifolniaUser(); }

GDPRDialog* PrivacyManager::GetGDPRDialogTemplate() { return engine::Resources::Load<GDPRDialog>("GDPR/GDPRDialog"); }
CCPADialog* PrivacyManager::GetCCPADialogTemplate() { return engine::Resources::Load<CCPADialog>("CCPA/CCPADialog"); }

CallbackList& PrivacyManager::OptIn() { return GetState().optIn; }
CallbackList& PrivacyManager::OptOut() { return GetState().optOut; }

engine::Task<void> PrivacyManager::Initialize(InstantiateCCPA instantiateCCPA, InstantiateGDPR instantiateGDPR) {
  InitializePlayerData();
  co_await CheckPlayerConsentState(std::move(instantiateCCPA), std::move(instantiateGDPR));
}

void PrivacyManager::InitializePlayerData() {
  State& state = GetState();
  state.playerPrivacyData.emplace();
  state.playerPrivacyData->IsEUUser = EveryToolAgrees("GDPR");
  state.playerPrivacyData->IsCalifolniaUser = EveryToolAgrees("CCPA");
  // Through Record(), so a later flow's new record is the one these act on.
  state.optIn.Add([] { Record().IsOptIn = true; });
  state.optOut.Add([] { Record().IsOptIn = false; });
}

engine::Task<void> PrivacyManager::CheckPlayerConsentState(InstantiateCCPA instantiateCCPA,
                                                           InstantiateGDPR instantiateGDPR) {
  if (IsIos()) co_await CheckIosOpt(std::move(instantiateCCPA), std::move(instantiateGDPR));
  else co_await CheckAndroidOpt(std::move(instantiateCCPA), std::move(instantiateGDPR));
}

engine::Task<void> PrivacyManager::CheckIosOpt(InstantiateCCPA, InstantiateGDPR) { co_return; }

engine::Task<void> PrivacyManager::CheckAndroidOpt(InstantiateCCPA instantiateCCPA, InstantiateGDPR instantiateGDPR) {
  if (!IsEUUser() && !IsCalifolniaUser()) {
    Record().IsOptIn = true;
    PrivacyDataManager::SetInit();
    co_return;
  }
  // A stored answer decides; without one the dialog asks, and its button's
  // OptIn or OptOut sets the record through the handler added above.
  if (IsEUUser()) {
    const ConsentState stored = PrivacyDataManager::GetGDPRConsentState();
    if (stored != ConsentState::Unknown) {
      Record().IsOptIn = stored == ConsentState::Accepted;
      co_return;
    }
    co_await Make(instantiateGDPR, "GDPR").RequestGDPR();
  } else {
    const ConsentState stored = PrivacyDataManager::GetCCPAConsentState();
    if (stored != ConsentState::Unknown) {
      Record().IsOptIn = stored == ConsentState::Accepted;
      co_return;
    }
    co_await Make(instantiateCCPA, "CCPA").RequestCCPA();
  }
  PrivacyDataManager::SetInit();
}

}  // namespace Tavrin::SDKManagement::Runtime
