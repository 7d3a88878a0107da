// The region checks, initializers and settings the app ships, read from the
// real assets: who they count as a GDPR or CCPA target (checked against the
// system's time-zone tables where they are installed), and that the
// resource folders hold what the start-up expects.
//
// Sections (each opens with a "// ---- name ----" marker):
//   (no marker)                                       the region checks, initializers and resource folders
//   the GDPR list against the system's time-zone tables
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/platform/web_browser.h"
#include "engine/storage/preferences.h"
#include "sdk/ads/mobile_ads_sdk_adapter.h"
#include "sdk/analytics/analytics_sdk_adapter.h"
#include "sdk/init/facebook_initializer.h"
#include "sdk/package_access.h"
#include "sdk/privacy/privacy_settings.h"
#include "sdk/privacy/privacy_target_check_tool.h"
#include "sdk/privacy/time_zone_privacy_check_tool.h"
#include "tests/sdk/sdk_test_app.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;

TEST(ShippedContent, RegionChecksPlaceEachDeviceUnderTheRightLawByItsTimeZoneAlone) {
  struct Case {
    const char* country;
    const char* zone;
    bool gdpr;
    bool ccpa;
  };
  const Case cases[] = {
      {"DE", "Europe/Berlin", true, false},
      {"FR", "Europe/Paris", true, false},
      {"ES", "Atlantic/Canary", true, false},
      {"NO", "Europe/Oslo", true, false},
      {"IS", "Atlantic/Reykjavik", true, false},
      {"GB", "Europe/London", true, false},
      {"US", "America/Los_Angeles", false, true},
      {"US", "America/New_York", false, false},
      {"JP", "Asia/Tokyo", false, false},
      {"CH", "Europe/Zurich", false, false},
      // The language a phone is set to says nothing about where its owner is.
      {"US", "Europe/Berlin", true, false},
      {"DE", "America/Los_Angeles", false, true},
      {"de", "Europe/Berlin", true, false},
      {"", "Indian/Reunion", true, false},
      // Names a device can still report for the same places.
      {"GB", "Europe/Belfast", true, false},
      {"IE", "Eire", true, false},
      {"GB", "GB-Eire", true, false},
      {"US", "US/Pacific", false, true},
      {"US", "PST8PDT", false, true},
      // Compared exactly.
      {"DE", "europe/berlin", false, false},
      {"US", "", false, false},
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

// ---- the GDPR list against the system's time-zone tables ----

const std::filesystem::path kZoneInfo = "/usr/share/zoneinfo";

// The rows of a tzdata table: its tab-separated fields, comments left out.
std::vector<std::vector<std::string>> ReadTable(const std::filesystem::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    rows.push_back(std::move(fields));
  }
  return rows;
}

// Whether the shipped GDPR tools count a device in `zone` as a target.
bool GdprTarget(sdk_test::SdkApp& app, const std::string& zone) {
  app.Locale().timeZone = zone;
  for (const auto& tool : engine::Resources::LoadAll<PrivacyTargetCheckTool>("GDPR"))
    if (!tool->IsTarget()) return false;
  return true;
}

TEST(ShippedContent, TheGdprListHoldsEveryZoneOfEveryCountryTheLawCovers) {
  for (const char* table : {"zone.tab", "zone1970.tab", "iso3166.tab"})
    if (!std::filesystem::exists(kZoneInfo / table)) GTEST_SKIP() << "no tzdata tables in " << kZoneInfo;
  // The EU, the rest of the EEA and the UK, and the EU's outermost regions
  // and Åland, which the tables list as countries of their own.
  const std::set<std::string> covered = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU",
                                         "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES",
                                         "SE", "IS", "LI", "NO", "GB", "GF", "GP", "MQ", "MF", "RE", "YT", "AX"};
  std::map<std::string, std::string> names;
  for (const auto& row : ReadTable(kZoneInfo / "iso3166.tab"))
    if (row.size() >= 2) names[row[0]] = row[1];
  for (const std::string& code : covered) EXPECT_TRUE(names.contains(code)) << code << " is no country of iso3166.tab";

  sdk_test::SdkApp app(PROTOTYPES_ASSETS_DIR);
  int checked = 0;
  auto expectTarget = [&](const std::string& code, const std::string& zone, const char* table) {
    ++checked;
    EXPECT_TRUE(GdprTarget(app, zone)) << zone << " (" << names[code] << ", " << table << ") is missing";
  };
  // zone.tab: every zone of each country.
  for (const auto& row : ReadTable(kZoneInfo / "zone.tab"))
    if (row.size() >= 3 && covered.contains(row[0])) expectTarget(row[0], row[2], "zone.tab");
  // zone1970.tab: the zones whose first country is covered. A zone shared by
  // several countries names the one it is kept for first (Europe/Zurich is
  // Switzerland's, though Liechtenstein and Büsingen keep its time).
  for (const auto& row : ReadTable(kZoneInfo / "zone1970.tab")) {
    if (row.size() < 3) continue;
    const std::string first = row[0].substr(0, row[0].find(','));
    if (covered.contains(first)) expectTarget(first, row[2], "zone1970.tab");
  }
  EXPECT_GT(checked, static_cast<int>(covered.size()));

  // Legacy names a device can still report.
  for (const char* zone :
       {"Europe/Belfast", "GB", "GB-Eire", "Eire", "Poland", "Portugal", "Iceland", "Europe/Nicosia"})
    EXPECT_TRUE(GdprTarget(app, zone)) << zone;
  // Places outside the law: Switzerland, the Crown dependencies, Greenland and the Faroes.
  for (const char* zone : {"Europe/Zurich", "Europe/Jersey", "America/Nuuk", "Atlantic/Faroe", "UTC", ""})
    EXPECT_FALSE(GdprTarget(app, zone)) << zone;
}

TEST(ShippedContent, FoldersHoldTheFacebookInitializerAndNoAdapters) {
  sdk_test::SdkApp app(PROTOTYPES_ASSETS_DIR);
  // Each law is decided by the time zone alone: one time-zone check per folder.
  for (const char* folder : {"GDPR", "CCPA"}) {
    auto tools = engine::Resources::LoadAll<PrivacyTargetCheckTool>(folder);
    ASSERT_EQ(tools.size(), 1u) << folder;
    EXPECT_NE(dynamic_cast<TimeZonePrivacyCheckTool*>(tools[0].get()), nullptr) << folder;
  }
  auto initializers = engine::Resources::LoadAll<SDKInitializer>("Initialize");
  ASSERT_EQ(initializers.size(), 1u);
  EXPECT_NE(dynamic_cast<FaceBookInitializer*>(initializers[0].get()), nullptr);
  EXPECT_EQ(initializers[0]->Name(), "New FaceBookInitializer");
  EXPECT_TRUE(engine::Resources::LoadAll<MobileAdsSDKAdapter>("Ads").empty());
  EXPECT_TRUE(engine::Resources::LoadAll<AnalyticsSDKAdapter>("Analytics").empty());
  EXPECT_TRUE(engine::WebBrowser::IsWebAddress(PrivacySettings::Get().PrivacyPolicyUrl));
}

}  // namespace
