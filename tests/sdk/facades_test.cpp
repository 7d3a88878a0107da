// The analytics and ads facades: harmless while unbound, analytics bindings
// append, ads bindings replace, and every operation reaches its adapter
// with its arguments unchanged.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "sdk/ads/mobile_ads_manager.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/package_access.h"
#include "tests/sdk/sdk_test_app.h"
#include "tests/sdk/sdk_test_types.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;
using sdk_test::Journal;
using Lines = std::vector<std::string>;

// Calls the static analytics and ads managers and reads what their adapters heard from the shared
// Journal, where each call leaves a line such as "a.StartEvent(3)". The fixture writes two
// adapters of each kind, "a" and "b", with different ready flags, so an answer shows which adapter
// gave it. Tests bind through PackageAccess::SetAction, call the managers and compare the whole
// journal, so an extra or reordered call fails as well. Bindings belong to the running app, which
// a test can end by resetting the optional.
class Facades : public testing::Test {
 protected:
  Facades() {
    // Config carries JSON as an escaped string, so the remote content comes back as {"a": 1}
    // character for character, space included.
    assets.Write("resources/Analytics/a.asset.json", R"({"type": "TestAnalyticsAdapter", "Config": "{\"a\": 1}"})")
        .Write("resources/Analytics/b.asset.json", R"({"type": "TestAnalyticsAdapter", "Ready": true})")
        .Write("resources/Ads/a.asset.json", R"({"type": "TestAdsAdapter", "ReadyReward": true})")
        .Write("resources/Ads/b.asset.json", R"({"type": "TestAdsAdapter", "ReadyInter": true})");
    app.emplace(assets.Root());
  }

  // The name is the file name without .asset.json and also the prefix of the adapter's journal
  // lines: "a" loads Analytics/a.asset.json and logs "a.DesignEvent(tap)".
  static std::shared_ptr<sdk_test::TestAnalyticsAdapter> Analytics(const char* name) {
    return engine::Resources::Load<sdk_test::TestAnalyticsAdapter>(std::string("Analytics/") + name);
  }
  static std::shared_ptr<sdk_test::TestAdsAdapter> Ads(const char* name) {
    return engine::Resources::Load<sdk_test::TestAdsAdapter>(std::string("Ads/") + name);
  }

  sdk_test::TestAssets assets;
  // Optional because it can start only once the constructor has written the files. Declared after
  // assets, it is destroyed before them.
  std::optional<sdk_test::SdkApp> app;
};

TEST_F(Facades, UnboundEveryCallIsHarmlessAndEveryQueryAnswersNothing) {
  AnalyticsManager::StartEvent(3);
  AnalyticsManager::DesignEvent("tap");
  AnalyticsManager::SetCustomDimension02("blue");
  EXPECT_FALSE(AnalyticsManager::IsRemoteConfigsReady());
  EXPECT_EQ(AnalyticsManager::GetRemoteConfigsValueAsString("speed"), std::nullopt);
  // The second argument is a default for the adapter to apply. With no adapter nobody applies it,
  // so a caller needs its own fallback for nullopt.
  EXPECT_EQ(AnalyticsManager::GetRemoteConfigsValueAsString("speed", "2"), std::nullopt) << "not the default";
  EXPECT_EQ(AnalyticsManager::GetRemoteConfigsContentAsString(), std::nullopt);

  int called = 0;
  MobileAdsManager::ShowBanner();
  MobileAdsManager::HideMRec();
  MobileAdsManager::ResetInterval();
  // Unbound, the callbacks are dropped and not run at once, so a caller must not make its progress
  // depend on the close callback alone.
  MobileAdsManager::ShowInter([&] { ++called; });
  MobileAdsManager::ShowReward([&] { ++called; }, [&] { ++called; });
  EXPECT_EQ(called, 0) << "no ad, so no callback";
  EXPECT_FALSE(MobileAdsManager::IsReadyInter());
  EXPECT_FALSE(MobileAdsManager::IsReadyReward());
  EXPECT_TRUE(Journal().empty());
}

TEST_F(Facades, AnalyticsPassesEveryOperationOnUnchanged) {
  PackageAccess::SetAction(Analytics("a"));
  EXPECT_TRUE(Journal().empty()) << "binding calls nothing";
  AnalyticsManager::StartEvent(3);
  AnalyticsManager::FailedEvent(4);
  AnalyticsManager::CompleteEvent(5);
  // These three events take a number or a string. The journal puts quotes around the string form,
  // so the expected lines show which overload reached the adapter.
  AnalyticsManager::StartEvent(std::string("forest"));
  AnalyticsManager::FailedEvent(std::string("cave"));
  AnalyticsManager::CompleteEvent(std::string("sea"));
  AnalyticsManager::DesignEvent("tap");
  AnalyticsManager::SetCustomDimension01("one");
  AnalyticsManager::SetCustomDimension02("two");
  AnalyticsManager::SetCustomDimension03("three");
  EXPECT_EQ(AnalyticsManager::GetRemoteConfigsValueAsString("speed"), "a:speed");
  // The test adapter answers with its name, the key and, if given, the default after a bar.
  // "a:speed|2" therefore proves that the default travelled through the facade.
  EXPECT_EQ(AnalyticsManager::GetRemoteConfigsValueAsString("speed", "2"), "a:speed|2");
  EXPECT_EQ(AnalyticsManager::GetRemoteConfigsContentAsString(), R"({"a": 1})");
  EXPECT_FALSE(AnalyticsManager::IsRemoteConfigsReady());
  EXPECT_EQ(Journal(),
            (Lines{"a.StartEvent(3)", "a.FailedEvent(4)", "a.CompleteEvent(5)", "a.StartEvent('forest')",
                   "a.FailedEvent('cave')", "a.CompleteEvent('sea')", "a.DesignEvent(tap)",
                   "a.SetCustomDimension01(one)", "a.SetCustomDimension02(two)", "a.SetCustomDimension03(three)",
                   "a.GetRemoteConfigsValueAsString(speed)", "a.GetRemoteConfigsValueAsString(speed,2)",
                   "a.GetRemoteConfigsContentAsString", "a.IsRemoteConfigsReady"}));
}

TEST_F(Facades, AnalyticsBindingsAppendSoEveryAdapterHearsAndTheLastAnswers) {
  PackageAccess::SetAction(Analytics("a"));
  PackageAccess::SetAction(Analytics("b"));
  AnalyticsManager::DesignEvent("tap");
  // Both adapters are asked in binding order and the last answer is kept: a says false, then b
  // says true. Taking the first answer would give false.
  EXPECT_TRUE(AnalyticsManager::IsRemoteConfigsReady()) << "b answers, after a was asked";
  EXPECT_EQ(AnalyticsManager::GetRemoteConfigsValueAsString("k"), "b:k");
  EXPECT_EQ(Journal(),
            (Lines{"a.DesignEvent(tap)", "b.DesignEvent(tap)", "a.IsRemoteConfigsReady", "b.IsRemoteConfigsReady",
                   "a.GetRemoteConfigsValueAsString(k)", "b.GetRemoteConfigsValueAsString(k)"}));

  Journal().clear();
  // The third binding is added behind the others without a check for duplicates, giving the order
  // a, b, a. Binding an adapter twice therefore doubles its events.
  PackageAccess::SetAction(Analytics("a"));
  AnalyticsManager::StartEvent(1);
  EXPECT_EQ(Journal(), (Lines{"a.StartEvent(1)", "b.StartEvent(1)", "a.StartEvent(1)"})) << "bound twice, heard twice";
}

TEST_F(Facades, AdsPassEveryOperationOnAfterInitialisingTheAdapter) {
  PackageAccess::SetAction(Ads("a"));
  // Unlike an analytics binding, an ads binding calls its adapter straight away, so Initialize
  // comes before any other operation.
  EXPECT_EQ(Journal(), Lines{"a.Initialize"});
  int rewards = 0, closes = 0;
  MobileAdsManager::ShowBanner();
  MobileAdsManager::HideBanner();
  MobileAdsManager::ShowMRec();
  MobileAdsManager::HideMRec();
  MobileAdsManager::ResetInterval();
  // The test adapter runs the callbacks inside the call, so no frame is stepped. One close from
  // ShowInter and one from ShowReward make 2.
  MobileAdsManager::ShowInter([&] { ++closes; });
  MobileAdsManager::ShowReward([&] { ++rewards; }, [&] { ++closes; });
  EXPECT_TRUE(MobileAdsManager::IsReadyReward());
  EXPECT_FALSE(MobileAdsManager::IsReadyInter());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 2) << "the callbacks reach the adapter unchanged";
  EXPECT_EQ(Journal(), (Lines{"a.Initialize", "a.ShowBanner", "a.HideBanner", "a.ShowMRec", "a.HideMRec",
                              "a.ResetInterval", "a.ShowInter", "a.ShowReward", "a.IsReadyReward", "a.IsReadyInter"}));
}

TEST_F(Facades, AdsBindingsReplaceSoOnlyTheLastAdapterHears) {
  PackageAccess::SetAction(Ads("a"));
  PackageAccess::SetAction(Ads("b"));
  // Drops the lines written while binding, so that just the calls made after the replacement are
  // compared.
  Journal().clear();
  MobileAdsManager::ShowBanner();
  // Only b has ReadyInter and only a has ReadyReward, so true followed by false can come from b
  // alone.
  EXPECT_TRUE(MobileAdsManager::IsReadyInter());
  EXPECT_FALSE(MobileAdsManager::IsReadyReward());
  EXPECT_EQ(Journal(), (Lines{"b.ShowBanner", "b.IsReadyInter", "b.IsReadyReward"}));
}

TEST_F(Facades, BindingsEndWithTheirApp) {
  PackageAccess::SetAction(Analytics("b"));
  PackageAccess::SetAction(Ads("b"));
  // Shows that b really answers true first; otherwise the false after the restart would prove
  // nothing.
  ASSERT_TRUE(AnalyticsManager::IsRemoteConfigsReady());
  // The first app must be gone before the next one starts. The new app uses the same asset folder,
  // so only the bindings differ.
  app.reset();
  sdk_test::SdkApp next(assets.Root());
  EXPECT_FALSE(AnalyticsManager::IsRemoteConfigsReady());
  EXPECT_FALSE(MobileAdsManager::IsReadyInter());
}

}  // namespace
