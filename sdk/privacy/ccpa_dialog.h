#pragma once
// The CCPA consent dialog, on the root of the prefab "CCPA/CCPADialog";
// its answer is kept under "ccpa_accept".
#include "sdk/privacy/consent_dialog.h"

namespace Tavrin::SDKManagement::Runtime {

class CCPADialog : public ConsentDialog {
 public:
  CCPADialog() = default;

  engine::Task<ConsentState> RequestCCPA() { return Request(); }

  static void Register(engine::TypeRegistry& types);

 protected:
  void StoreAnswer(ConsentState consentState) const override;
  ConsentState StoredAnswer() const override;
  const char* Law() const override { return "CCPA"; }
};

}  // namespace Tavrin::SDKManagement::Runtime
