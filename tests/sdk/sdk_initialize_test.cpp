// The SDK set-up: initializers from the "Initialize" folder run together
// with the opt-in decision, failures are logged and left out, successes
// follow later consent changes, and the facades are bound once all ended.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/preferences.h"
#include "sdk/ads/mobile_ads_manager.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/package_access.h"
#include "sdk/privacy/privacy_manager.h"
#include "tests/sdk/sdk_test_app.h"
#include "tests/sdk/sdk_test_types.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;
using sdk_test::Journal;
using Lines = std::vector<std::string>;

// Region tools that never match: nobody is a target, so the consent flow settles at once with opt-in.
void WriteNoTargetTools(sdk_test::TestAssets& assets) {
  // Both folders need an asset even though its list is empty: a folder with no tool at all makes
  // the user a target, which a later test brings about by deleting the GDPR file.
  assets.Write("resources/GDPR/none.asset.json", R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": []})")
      .Write("resources/CCPA/none.asset.json", R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": []})");
}

// Callers build their SdkApp first and call this before InitializeSDK, which needs the recorded
// decision. The ASSERT leaves only this helper when it fails, so the calling test runs on and
// reports its own failures too.
void RunConsentFlow() {
  auto flow = PackageAccess::InitializePrivacy({}, {});
  ASSERT_TRUE(flow.IsCompleted());
  flow.Result();
}

// Compares whole journal lines, so "ads_first.Initialize" does not match a line that merely begins
// with it. Journal() returns the same vector each time, which makes the two iterators a valid
// pair.
bool Has(const std::string& line) { return std::find(Journal().begin(), Journal().end(), line) != Journal().end(); }

// Prepares the asset files but leaves building the SdkApp to each test, so a test can still change
// the files before the app sees them. The app is a local of the test body and is destroyed before
// this fixture removes the folder.
class SdkSetUp : public testing::Test {
 protected:
  SdkSetUp() {
    WriteNoTargetTools(assets);
    // In file-name order: a slow one, a failing one, a fast one.
    assets.Write("resources/Initialize/a_slow.asset.json", R"({"type": "TestInitializer", "Seconds": 0.3})")
        .Write("resources/Initialize/b_broken.asset.json",
               R"({"type": "TestInitializer", "Seconds": 0.05, "Fail": true})")
        .Write("resources/Initialize/c_fast.asset.json", R"({"type": "TestInitializer", "Seconds": 0.1})")
        .Write("resources/Ads/ads_first.asset.json", R"({"type": "TestAdsAdapter", "ReadyInter": true})")
        .Write("resources/Ads/ads_second.asset.json", R"({"type": "TestAdsAdapter"})")
        .Write("resources/Analytics/stats.asset.json", R"({"type": "TestAnalyticsAdapter", "Ready": true})");
  }

  sdk_test::TestAssets assets;
};

// Traces one set-up by its timings: b_broken fails at 0.05 s, c_fast ends at 0.1 s and a_slow at
// 0.3 s. Checks at 0 s, 0.2 s and 0.4 s therefore fall before, between and after these endings.
TEST_F(SdkSetUp, InitializersRunTogetherAndTheFacadesWaitForAllOfThem) {
  sdk_test::SdkApp app(assets.Root());
  RunConsentFlow();
  auto setUp = PackageAccess::InitializeSDK();
  // All three start lines are present before any frame is stepped, which proves the initializers
  // overlap instead of waiting for each other. The inner parentheses keep the commas of the braced
  // list from splitting the macro's arguments.
  EXPECT_EQ(Journal(), (Lines{"a_slow.Initialize(true)", "b_broken.Initialize(true)", "c_fast.Initialize(true)"}));
  for (const char* name : {"a_slow", "b_broken", "c_fast"})
    EXPECT_EQ(app.CountLines(engine::LogLevel::Info, std::string("___") + name + " (TestInitializer) initialize"), 1);

  // At 0.2 s two of the three have ended, one of them by failing, and a_slow still holds back the
  // whole set-up.
  app.StepSeconds(0.2f);
  EXPECT_FALSE(setUp.IsCompleted());
  EXPECT_FALSE(MobileAdsManager::IsReadyInter()) << "no facade is bound while an initializer runs";
  EXPECT_FALSE(AnalyticsManager::IsRemoteConfigsReady());

  // The total is now 0.4 s, past the 0.3 s of a_slow. The failure of b_broken does not stop the
  // set-up from completing.
  app.StepSeconds(0.2f);
  ASSERT_TRUE(setUp.IsCompleted());
  setUp.Result();
  EXPECT_EQ(app.CountLines(engine::LogLevel::Error, "___b_broken (TestInitializer) initialize failed"), 1);
  EXPECT_EQ(app.CountLines(engine::LogLevel::Info, "___a_slow (TestInitializer) initialized"), 1);
  EXPECT_EQ(app.CountLines(engine::LogLevel::Info, "___c_fast (TestInitializer) initialized"), 1);
  EXPECT_EQ(app.CountLines(engine::LogLevel::Info, "___b_broken (TestInitializer) initialized"), 0);
  // One error in total: the failure is logged once and nothing else went wrong on the way.
  EXPECT_EQ(app.Log().ErrorCount(), 1);

  // Only the first ads adapter is bound, initialised once before anything else reaches it.
  EXPECT_TRUE(Has("ads_first.Initialize"));
  EXPECT_FALSE(Has("ads_second.Initialize"));
  // ReadyInter is set for ads_first only, so a true answer also shows which adapter the facade
  // asks.
  EXPECT_TRUE(MobileAdsManager::IsReadyInter());
  EXPECT_TRUE(AnalyticsManager::IsRemoteConfigsReady());
}

// The expected order differs from the file order: c_fast ends at 0.1 s and a_slow at 0.3 s, so
// c_fast hears of each change first. b_broken failed and hears nothing.
TEST_F(SdkSetUp, LaterConsentChangesReachTheJoinedInitializersInTheOrderTheyFinished) {
  sdk_test::SdkApp app(assets.Root());
  RunConsentFlow();
  auto setUp = PackageAccess::InitializeSDK();
  app.StepSeconds(0.5f);
  ASSERT_TRUE(setUp.IsCompleted());

  // Drops the Initialize and Ready lines, so the comparison below covers the consent calls alone.
  Journal().clear();
  PrivacyManager::OptOut().Invoke();
  EXPECT_FALSE(PrivacyManager::IsOptIn()) << "the record's handler comes first";
  PrivacyManager::OptIn().Invoke();
  EXPECT_TRUE(PrivacyManager::IsOptIn());
  EXPECT_EQ(Journal(), (Lines{"c_fast.OptOut", "a_slow.OptOut", "c_fast.OptIn", "a_slow.OptIn"}));
}

TEST_F(SdkSetUp, TheOptInDecisionIsReadWhenEachInitializerStarts) {
  std::filesystem::remove(assets.Root() / "resources/GDPR/none.asset.json");  // an empty folder: a GDPR target
  sdk_test::SdkApp app(assets.Root());
  // Stored once the app exists and before the flow runs, so the flow finds a refusal already on
  // record and completes without an answer from the user.
  engine::Preferences::SetInt("gdpr_accept", 0);
  RunConsentFlow();
  ASSERT_FALSE(PrivacyManager::IsOptIn());
  auto setUp = PackageAccess::InitializeSDK();
  // No frame has been stepped, so only the start lines are here, each carrying the refused
  // decision as its argument.
  EXPECT_EQ(Journal(), (Lines{"a_slow.Initialize(false)", "b_broken.Initialize(false)", "c_fast.Initialize(false)"}));
}

// With no Initialize folder and no Ads folder, only the analytics facade gets an adapter. The
// journal ends with a single line because the two ads calls reach no adapter: IsReadyReward
// answers false and ShowBanner does nothing.
TEST(SdkSetUpFolders, NoInitializersMeansNothingToAwaitAndEmptyAdapterFoldersLeaveTheFacadesUnbound) {
  sdk_test::TestAssets assets;
  WriteNoTargetTools(assets);
  assets.Write("resources/Analytics/stats.asset.json", R"({"type": "TestAnalyticsAdapter", "Ready": true})");
  sdk_test::SdkApp app(assets.Root());
  RunConsentFlow();
  auto setUp = PackageAccess::InitializeSDK();
  ASSERT_TRUE(setUp.IsCompleted()) << "bound within the call, no frame needed";
  EXPECT_TRUE(AnalyticsManager::IsRemoteConfigsReady());
  EXPECT_FALSE(MobileAdsManager::IsReadyReward());
  MobileAdsManager::ShowBanner();
  EXPECT_EQ(Journal(), Lines{"stats.IsRemoteConfigsReady"});
}

// Fail is set too, but it is not what ends this initializer: TestInitializer writes its Initialize
// line before it looks at Fail, and the journal stays empty.
TEST(SdkSetUpFolders, AnInitializerThatCannotEvenStartIsReportedLikeAnyFailure) {
  sdk_test::TestAssets assets;
  WriteNoTargetTools(assets);
  assets.Write("resources/Initialize/broken.asset.json", R"({"type": "TestInitializer", "Fail": true})");
  sdk_test::SdkApp app(assets.Root());
  // No consent flow ran: reading the decision fails before the initializer is even asked.
  auto setUp = PackageAccess::InitializeSDK();
  ASSERT_TRUE(setUp.IsCompleted());
  setUp.Result();
  EXPECT_EQ(app.CountLines(engine::LogLevel::Error, "___broken (TestInitializer) initialize failed"), 1);
  EXPECT_TRUE(Journal().empty());
  // No handler was added to the opt-in event, neither by a consent flow nor for the initializer
  // that failed.
  EXPECT_EQ(PrivacyManager::OptIn().Count(), 0u);
}

}  // namespace
