#pragma once
// The Facebook set-up ("SDKUtility/Initializer/FaceBook"): starts the
// Facebook SDK, applies the player's decision once it is ready, reports the
// app activation, and from then on follows the player's answers: for a GDPR
// target it switches automatic app-event logging, for a CCPA target the ad
// network's limited-data-use option ("LDU" for country 1, state 1000: the
// ad network's codes for the United States and California). A player who
// is a target of neither law leaves both at the SDK's own settings.
#include "sdk/init/sdk_initializer.h"

class FaceBookInitializer : public Tavrin::SDKManagement::Runtime::SDKInitializer {
 public:
  // Ends once the SDK has called back; it polls every 100 ms meanwhile.
  engine::Task<void> Initialize(bool isOptIn) override;
  void OptIn() override;
  void OptOut() override;

  static void Register(engine::TypeRegistry& types);
};
