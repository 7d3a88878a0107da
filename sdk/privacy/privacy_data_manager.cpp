/*
 * Maps consent answers to integers in the preferences and back. Both laws share Store and Read and
 * differ only by key, while the flow's own marker is tested by presence alone.
 */
#include "sdk/privacy/privacy_data_manager.h"

#include "engine/storage/preferences.h"

namespace Tavrin::SDKManagement::Runtime {

namespace {

void Store(const std::string& key, ConsentState consentState) {
  engine::Preferences::SetInt(key, consentState == ConsentState::Accepted ? 1 : 0);
}

ConsentState Read(const std::string& key) {
  // Absence is settled before the value is read: the comparison below knows only two outcomes, and
  // a player never asked would look as if they had answered.
  if (!engine::Preferences::HasKey(key)) return ConsentState::Unknown;
  return engine::Preferences::GetInt(key) == 1 ? ConsentState::Accepted : ConsentState::Refused;
}

}  // namespace

void PrivacyDataManager::SetInit() { engine::Preferences::SetInt(_initKey, 1); }
bool PrivacyDataManager::IsPrivacyAccepted() { return engine::Preferences::HasKey(_initKey); }

void PrivacyDataManager::SetGDPRState(ConsentState consentState) { Store(_gdprKey, consentState); }
void PrivacyDataManager::SetCCPAState(ConsentState consentState) { Store(_ccpaKey, consentState); }

ConsentState PrivacyDataManager::GetGDPRConsentState() { return Read(_gdprKey); }
ConsentState PrivacyDataManager::GetCCPAConsentState() { return Read(_ccpaKey); }

}  // namespace Tavrin::SDKManagement::Runtime
