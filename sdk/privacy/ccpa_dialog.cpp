/*
 * Connects the shared dialog logic to the CCPA entry of PrivacyDataManager, so a request yields
 * what the preferences hold, not a value the dialog remembers.
 */
#include "sdk/privacy/ccpa_dialog.h"

#include "engine/content/type_registry.h"
#include "sdk/privacy/privacy_data_manager.h"

namespace Tavrin::SDKManagement::Runtime {

void CCPADialog::StoreAnswer(ConsentState consentState) const { PrivacyDataManager::SetCCPAState(consentState); }
ConsentState CCPADialog::StoredAnswer() const { return PrivacyDataManager::GetCCPAConsentState(); }

void CCPADialog::Register(engine::TypeRegistry& types) {
  types.Component<CCPADialog>("CCPADialog").Base<ConsentDialog>();
}

}  // namespace Tavrin::SDKManagement::Runtime
