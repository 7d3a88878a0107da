/*
 * Hands one type registry to the Register function of each SDK type in turn, from the privacy data
 * and dialogs through the initializers and ad units to the start-up scene's components. A guard at
 * the top makes a repeated call return before the list. The order of the calls matters, since a
 * base type has to be known before a type that names it.
 */
#include "sdk/register_sdk_types.h"

#include "engine/content/type_registry.h"
#include "sdk/ads/ad_units.h"
#include "sdk/ads/mobile_ads_sdk_adapter.h"
#include "sdk/analytics/analytics_sdk_adapter.h"
#include "sdk/init/facebook_initializer.h"
#include "sdk/init/sdk_initializer.h"
#include "sdk/privacy/ccpa_dialog.h"
#include "sdk/privacy/country_code_privacy_check_tool.h"
#include "sdk/privacy/country_data.h"
#include "sdk/privacy/gdpr_dialog.h"
#include "sdk/privacy/localized_text.h"
#include "sdk/privacy/privacy_settings.h"
#include "sdk/privacy/privacy_target_check_tool.h"
#include "sdk/privacy/time_zone_privacy_check_tool.h"
#include "sdk/startup/loading_label.h"
#include "sdk/startup/sdk_load_scene_manager.h"

namespace Tavrin::SDKManagement::Runtime {

void RegisterSdkTypes(engine::TypeRegistry& types) {
  // The function's own address is the key by which the registry tells a repeat from a first call.
  if (!types.FirstRegistration(&RegisterSdkTypes)) return;
  // Bases before the types that name them.
  CountryData::Register(types);
  PrivacyTargetCheckTool::Register(types);
  CountryCodePrivacyCheckTool::Register(types);
  // Derives from PrivacyTargetCheckTool, so this line has to stay below that one.
  TimeZonePrivacyCheckTool::Register(types);
  PrivacySettings::Register(types);
  ConsentDialog::Register(types);
  GDPRDialog::Register(types);
  CCPADialog::Register(types);
  LocalizedText::Register(types);
  SDKInitializer::Register(types);
  FaceBookInitializer::Register(types);
  MobileAdsSDKAdapter::Register(types);
  RegisterAdUnits(types);
  AnalyticsSDKAdapter::Register(types);
  SDKLoadSceneManager::Register(types);
  LoadingLabel::Register(types);
}

}  // namespace Tavrin::SDKManagement::Runtime
