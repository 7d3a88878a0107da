// The region checks, initializers and settings the app ships, read from the
// real assets: who they count as a GDPR or CCPA target, and that the
// resource folders hold what the start-up expects.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/platform/web_browser.h"
#include "engine/storage/preferences.h"
#include "sdk/ads/mobile_ads_sdk_adapter.h"
#include "sdk/analytics/analytics_sdk_adapter.h"
#include "sdk/init/face_book_initializer.h"
#include "sdk/package_access.h"
#include "sdk/privacy/privacy_settings.h"
#include "sdk/privacy/privacy_target_check_tool.h"
#include "tests/sdk/sdk_test_app.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;

TEST(ShippedContent, RegionChecksPlaceEachDeviceUnderTheRightLaw) {
  struct Case {
    const char* country;
    const char* zone;
    bool gdpr;
    bool ccpa;
  };
  const Case cases[] = {
      {"DE", "Europe/Berlin", true, false},   {"FR", "Europe/Paris", true, false},
      {"ES", "Atlantic/Canary", true, false}, {"NO", "Europe/Oslo", true, false},
      {"IS", "Atlantic/Reykjavik", true, false}, {"GB", "Europe/London", true, false},
      {"US", "America/Los_Angeles", false, true}, {"US", "America/New_York", false, false},
      {"JP", "Asia/Tokyo", false, false},     {"CH", "Europe/Zurich", false, false},
      // Both checks of a folder must agree.
      {"DE", "America/Los_Angeles", false, false}, {"US", "Europe/Berlin", false, false},
      {"de", "Europe/Berlin", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + c.zone);
    sdk_test::SdkApp app(PROTOTYPES_ASSETS_DIR);
    app.Locale().country = c.country;
    app.Locale().timeZone = c.zone;
    // Answers stored, so no dialog is needed to read the outcome.
    engine::Preferences::SetInt("gdpr_accept", 1);
    engine::Preferences::SetInt("ccpa_accept", 1);
    auto flow = PackageAccess::InitializePrivacy({}, {});
    ASSERT_TRUE(flow.IsCompleted());
    flow.Result();
    EXPECT_EQ(PrivacyManager::IsEUUser(), c.gdpr);
    EXPECT_EQ(PrivacyManager::IsCalifolniaUser(), c.ccpa);
  }
}

TEST(ShippedContent, FoldersHoldTheFacebookInitializerAndNoAdapters) {
  sdk_test::SdkApp app(PROTOTYPES_ASSETS_DIR);
  EXPECT_EQ(engine::Resources::LoadAll<PrivacyTargetCheckTool>("GDPR").size(), 2u);
  EXPECT_EQ(engine::Resources::LoadAll<PrivacyTargetCheckTool>("CCPA").size(), 2u);
  auto initializers = engine::Resources::LoadAll<SDKInitializer>("Initialize");
  ASSERT_EQ(initializers.size(), 1u);
  EXPECT_NE(dynamic_cast<FaceBookInitializer*>(initializers[0].get()), nullptr);
  EXPECT_EQ(initializers[0]->Name(), "New FaceBookInitializer");
  EXPECT_TRUE(engine::Resources::LoadAll<MobileAdsSDKAdapter>("Ads").empty());
  EXPECT_TRUE(engine::Resources::LoadAll<AnalyticsSDKAdapter>("Analytics").empty());
  EXPECT_TRUE(engine::WebBrowser::IsWebAddress(PrivacySettings::Get().PrivacyPolicyUrl));
}

}  // namespace
