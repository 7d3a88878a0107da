/*
 * Connects the shared dialog logic to the GDPR entry of PrivacyDataManager, which both takes the
 * answer and supplies the one a request yields.
 */
#include "sdk/privacy/gdpr_dialog.h"

#include "engine/content/type_registry.h"
#include "sdk/privacy/privacy_data_manager.h"

namespace Tavrin::SDKManagement::Runtime {

void GDPRDialog::StoreAnswer(ConsentState consentState) const { PrivacyDataManager::SetGDPRState(consentState); }
ConsentState GDPRDialog::StoredAnswer() const { return PrivacyDataManager::GetGDPRConsentState(); }

void GDPRDialog::Register(engine::TypeRegistry& types) {
  types.Component<GDPRDialog>("GDPRDialog").Base<ConsentDialog>();
}

}  // namespace Tavrin::SDKManagement::Runtime
