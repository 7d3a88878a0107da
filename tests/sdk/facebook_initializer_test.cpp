// The Facebook set-up against the recording SDK: what each kind of player
// causes during initialisation, the wait for the SDK's callback, and the
// later consent changes that reach it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/preferences.h"
#include "sdk/init/facebook_initializer.h"
#include "sdk/package_access.h"
#include "sdk/privacy/privacy_manager.h"
#include "tests/sdk/sdk_test_app.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;
using Lines = std::vector<std::string>;

// Sets up a world where the two laws depend on different device facts: country DE makes a GDPR
// target, a Los Angeles time zone a CCPA target. Each can therefore be switched alone. The
// initializer's file name matters as well, because it appears in the log lines checked further
// down.
class FaceBook : public testing::Test {
 protected:
  FaceBook() {
    assets
        .Write("resources/Countries/DE.asset.json",
               R"({"type": "CountryData", "CountryCode": "DE", "TimeZones": ["Europe/Berlin"]})")
        .Write("resources/Countries/US.asset.json",
               R"({"type": "CountryData", "CountryCode": "US", "TimeZones": ["America/Los_Angeles"]})")
        .Write(
            "resources/GDPR/code.asset.json",
            R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": [{"asset": "resources/Countries/DE.asset.json"}]})")
        .Write(
            "resources/CCPA/zone.asset.json",
            R"({"type": "TimeZonePrivacyCheckTool", "_countryDatas": [{"asset": "resources/Countries/US.asset.json"}]})")
        .Write("resources/Initialize/New FaceBookInitializer.asset.json", R"({"type": "FaceBookInitializer"})");
  }

  // A settled consent flow for this player, with answers stored so no dialog is needed.
  void Settle(sdk_test::SdkApp& app, bool gdpr, bool ccpa, int gdprAnswer, int ccpaAnswer) {
    // JP and Asia/Tokyo match neither tool, so they stand for "not a target".
    app.Locale().country = gdpr ? "DE" : "JP";
    app.Locale().timeZone = ccpa ? "America/Los_Angeles" : "Asia/Tokyo";
    // Both answers are stored even for a law that does not apply, so a case can give that law the
    // opposite answer and show that it is ignored.
    engine::Preferences::SetInt("gdpr_accept", gdprAnswer);
    engine::Preferences::SetInt("ccpa_accept", ccpaAnswer);
    // The empty makers work only because every needed answer is already stored; the flow then
    // completes at once, without a frame.
    auto flow = PackageAccess::InitializePrivacy({}, {});
    // In a helper, ASSERT leaves only the helper; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(flow.IsCompleted());
    flow.Result();
  }

  sdk_test::TestAssets assets;
};

TEST_F(FaceBook, EachKindOfPlayerGetsItsOwnSettingsDuringInitialisation) {
  struct Case {
    const char* name;
    bool gdpr, ccpa;
    int gdprAnswer, ccpaAnswer;
    Lines calls;
  };
  // With both laws, the GDPR answer decides for both: "both, accepted" stores 1 for GDPR and 0 for
  // CCPA, and still expects "AutoLog on" and "Options []". ActivateApp comes last in every row,
  // after any consent settings, and a player under neither law gets no settings call.
  const Case cases[] = {
      {"GDPR, accepted", true, false, 1, 0, {"Init", "AutoLog on", "ActivateApp"}},
      {"GDPR, refused", true, false, 0, 1, {"Init", "AutoLog off", "ActivateApp"}},
      {"CCPA, accepted", false, true, 0, 1, {"Init", "Options []", "ActivateApp"}},
      {"CCPA, refused", false, true, 1, 0, {"Init", "Options [LDU] 1 1000", "ActivateApp"}},
      {"both, accepted", true, true, 1, 0, {"Init", "AutoLog on", "Options []", "ActivateApp"}},
      {"both, refused", true, true, 0, 1, {"Init", "AutoLog off", "Options [LDU] 1 1000", "ActivateApp"}},
      {"neither", false, false, 0, 0, {"Init", "ActivateApp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk_test::SdkApp app(assets.Root());
    Settle(app, c.gdpr, c.ccpa, c.gdprAnswer, c.ccpaAnswer);
    FaceBookInitializer initializer;
    auto init = initializer.Initialize(PrivacyManager::IsOptIn());
    app.StepSeconds(1);
    EXPECT_FALSE(init.IsCompleted()) << "it waits for the SDK's callback";
    // A full second has passed, yet nothing beyond Init may reach the SDK until its callback runs.
    EXPECT_EQ(app.Facebook().calls, Lines{"Init"});
    app.Facebook().CompleteInit();
    // The settings and the activation happen inside the callback itself, so they are recorded
    // before the next frame. The task completes only later, once its polling sees the result.
    EXPECT_EQ(app.Facebook().calls, c.calls);
    app.StepSeconds(0.1f);
    EXPECT_TRUE(init.IsCompleted()) << "noticed at the next poll";
  }
}

TEST_F(FaceBook, AfterTheSetUpLaterAnswersSwitchTheSdkAgain) {
  sdk_test::SdkApp app(assets.Root());
  Settle(app, true, true, 1, 0);
  auto setUp = PackageAccess::InitializeSDK();
  EXPECT_EQ(app.CountLines(engine::LogLevel::Info, "___New FaceBookInitializer (FaceBookInitializer) initialize"), 1);
  app.Step();
  // CompleteInit runs only callbacks already handed over, so the set-up must have called Init by
  // now; otherwise nothing would ever complete it.
  app.Facebook().CompleteInit();
  app.StepSeconds(0.2f);
  ASSERT_TRUE(setUp.IsCompleted());
  EXPECT_EQ(app.CountLines(engine::LogLevel::Info, "___New FaceBookInitializer (FaceBookInitializer) initialized"), 1);

  app.Facebook().calls.clear();
  // Opting out comes first because the set-up ended opted in. As the player falls under both laws,
  // each event causes two calls, automatic logging before the data-processing options.
  PrivacyManager::OptOut().Invoke();
  PrivacyManager::OptIn().Invoke();
  EXPECT_EQ(app.Facebook().calls, (Lines{"AutoLog off", "Options [LDU] 1 1000", "AutoLog on", "Options []"}));
}

TEST_F(FaceBook, AnErrorInsideTheSdkCallbackFailsTheInitializerInsteadOfHangingIt) {
  sdk_test::SdkApp app(assets.Root());
  // No consent flow ran, so the callback's opt-in step cannot read the record.
  FaceBookInitializer initializer;
  // The opt-in value is passed as a plain true, since PrivacyManager::IsOptIn() itself throws
  // while no record exists.
  auto init = initializer.Initialize(true);
  // The error must not escape through this call into the SDK; it has to be kept and come out of
  // Result() below.
  app.Facebook().CompleteInit();
  app.StepSeconds(0.2f);
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_THROW(init.Result(), std::logic_error);
  EXPECT_EQ(app.Facebook().calls, Lines{"Init"}) << "no activation after a failed callback";
}

}  // namespace
