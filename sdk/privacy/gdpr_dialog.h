#pragma once
// The GDPR consent dialog, on the root of the prefab "GDPR/GDPRDialog";
// its answer is kept under "gdpr_accept".
#include "sdk/privacy/consent_dialog.h"

namespace Tavrin::SDKManagement::Runtime {

class GDPRDialog : public ConsentDialog {
 public:
  GDPRDialog() = default;

  engine::Task<ConsentState> RequestGDPR() { return Request(); }

  static void Register(engine::TypeRegistry& types);

 protected:
  void StoreAnswer(ConsentState consentState) const override;
  ConsentState StoredAnswer() const override;
  const char* Law() const override { return "GDPR"; }
};

}  // namespace Tavrin::SDKManagement::Runtime
