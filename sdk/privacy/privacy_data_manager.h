#pragma once
// The player's stored consent answers, kept in the persisted preferences:
// "gdpr_accept" and "ccpa_accept" (1 accepted, any other integer refused,
// absent: no answer yet) and "priv_accept" (present once the consent flow
// has settled). Nothing is ever deleted and no default is written, so a
// missing key always means that the player was never asked.
#include <string>

#include "sdk/privacy/consent_state.h"

namespace Tavrin::SDKManagement::Runtime {

class PrivacyDataManager {
 public:
  PrivacyDataManager() = delete;

  // Stores 1 under "priv_accept".
  static void SetInit();
  // True when "priv_accept" exists, whatever it holds.
  static bool IsPrivacyAccepted();

  // Stores 1 when `consentState` is Accepted, else 0 (so Unknown reads back as Refused).
  static void SetGDPRState(ConsentState consentState);
  static void SetCCPAState(ConsentState consentState);

  // Unknown when the key is absent, Accepted when it holds 1, Refused otherwise.
  static ConsentState GetGDPRConsentState();
  static ConsentState GetCCPAConsentState();

 private:
  static inline const std::string _initKey = "priv_accept";
  static inline const std::string _gdprKey = "gdpr_accept";
  static inline const std::string _ccpaKey = "ccpa_accept";
};

}  // namespace Tavrin::SDKManagement::Runtime
