// The start-up scene's sequence with a fixed frame time: the network wait,
// the 3 s minimum, the OnInitializedSDK callbacks, and a failing step.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/privacy/gdpr_dialog.h"
#include "sdk/startup/sdk_load_scene_manager.h"
#include "tests/sdk/sdk_test_app.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;
using Lines = std::vector<std::string>;

// CountLines compares whole lines, so this must keep the logged spelling exactly.
constexpr const char* kOffline = "___Offline...Recconecting";

// Order matters: the sequence moves from the first entry to the one after it.
std::vector<engine::SceneEntry> BuildList() {
  return {{"Startup", [](engine::Scene& s) { s.CreateObject("SDK").AddComponent<SDKLoadSceneManager>(); }},
          {"Next", [](engine::Scene& s) { s.CreateObject("Hub"); }}};
}

// Writes a complete set of assets but leaves the app unbuilt, so a test can still change files
// before it calls emplace.
class Startup : public testing::Test {
 protected:
  Startup() {
    sdk_test::WritePrivacySettings(assets);
    // A law's folder without any check tool counts every player as a target. A tool with an empty
    // country list therefore keeps both dialogs away.
    assets.Write("resources/GDPR/none.asset.json", R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": []})")
        .Write("resources/CCPA/none.asset.json", R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": []})")
        .Write("resources/Initialize/sdk.asset.json", R"({"type": "TestInitializer", "Seconds": 0.4})")
        .Write("resources/Analytics/stats.asset.json", R"({"type": "TestAnalyticsAdapter", "Ready": true})");
  }

  std::string Active() { return app->Scene().Name(); }

  // Steps until the next scene is active; the game time it took, or -1 after `limit` seconds.
  double SecondsUntilNext(float limit = 10) {
    // Time is counted from this call, not from the app's start, so earlier steps are not included
    // in the result.
    const double start = app->App().GetClock().time;
    while (Active() == "Startup" && app->App().GetClock().time - start < limit) app->Step();
    return Active() == "Startup" ? -1 : app->App().GetClock().time - start;
  }

  // Declared before the app, so it is destroyed after it and the folder exists for the app's whole
  // life.
  sdk_test::TestAssets assets;
  std::optional<sdk_test::SdkApp> app;
};

TEST_F(Startup, AQuickSetUpStillKeepsTheSceneUpForThreeSeconds) {
  app.emplace(assets.Root());
  app->Load(BuildList());
  app->StepSeconds(0.5f);
  EXPECT_EQ(app->CountLines(engine::LogLevel::Info, "___sdk (TestInitializer) initialized"), 1) << "set up at 0.4 s";
  // 0.5 + 2.4 = 2.9 s, just short of the minimum; the next 0.15 s carries the clock past it.
  app->StepSeconds(2.4f);
  EXPECT_EQ(Active(), "Startup") << "at 2.9 s";
  app->StepSeconds(0.15f);
  EXPECT_EQ(Active(), "Next") << "at 3.05 s";
  EXPECT_EQ(app->CountLines(engine::LogLevel::Info, kOffline), 0) << "online from the start: no line";
  EXPECT_EQ(app->Log().ErrorCount(), 0);
}

TEST_F(Startup, ASetUpLongerThanTheMinimumMovesOnAtOnce) {
  std::filesystem::remove(assets.Root() / "resources/GDPR/none.asset.json");  // every player is a GDPR target
  assets.Write("resources/GDPR/GDPRDialog.prefab.json",
               R"({"object": {"name": "GDPRDialog", "components": [{"type": "GDPRDialog"}]}})");
  app.emplace(assets.Root());
  app->Load(BuildList());
  // Longer than the 3 s minimum, so only the unanswered dialog can still be holding the scene.
  app->StepSeconds(5);
  auto* dialog = app->Scene().FindObjectOfType<GDPRDialog>();
  ASSERT_NE(dialog, nullptr) << "a copy of the prefab is in the scene";
  EXPECT_EQ(dialog->GetGameObject().Name(), "GDPRDialog");
  EXPECT_EQ(Active(), "Startup") << "the dialog holds the sequence";
  dialog->PressPlay();
  // Noticed within 0.1 s, then the 0.4 s set-up; no minimum wait is left.
  const double took = SecondsUntilNext();
  // The answer is noticed after 0 to 0.1 s and the set-up adds 0.4 s, giving 0.4 to 0.5 s; the
  // upper bound leaves 0.1 s for frame rounding.
  EXPECT_GT(took, 0.4);
  EXPECT_LT(took, 0.6);
}

TEST_F(Startup, OfflineAtStartLogsEveryTenthOfASecondUntilTheNetworkComes) {
  app.emplace(assets.Root());
  // Set before Load so that the very first check already finds no network.
  app->Network().reachability = engine::NetworkReachability::NotReachable;
  app->Load(BuildList());
  // Ends halfway between the checks at 0.9 and 1.0 s, so frame rounding cannot change the count of
  // ten.
  app->StepSeconds(0.95f);
  app->Network().reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
  app->StepSeconds(0.5f);
  EXPECT_EQ(app->CountLines(engine::LogLevel::Info, kOffline), 10) << "at 0, 0.1, ... 0.9 s";
  EXPECT_EQ(app->CountLines(engine::LogLevel::Info, "___sdk (TestInitializer) initialize"), 1)
      << "the sequence goes on";
  // The network wait counts against the minimum: the scene changes at 3 s, not 3 s after the network came.
  EXPECT_GT(SecondsUntilNext(), 0);
  // Reads the clock itself, because SecondsUntilNext started counting at about 1.45 s.
  EXPECT_NEAR(app->App().GetClock().time, 3.0, 0.05);
}

TEST_F(Startup, ReadyCallbacksRunOnceEachInOrderAndLateOnesAreDropped) {
  app.emplace(assets.Root());
  Lines calls;
  SDKLoadSceneManager::OnInitializedSDK().Add([&] {
    calls.push_back("first");
    // Added while the callbacks are being run; the expected list shows that it is not called in
    // that round or afterwards.
    SDKLoadSceneManager::OnInitializedSDK().Add([&] { calls.push_back("added by first"); });
  });
  SDKLoadSceneManager::OnInitializedSDK().Add([&] {
    // After the set-up: the facades are bound already.
    calls.push_back(AnalyticsManager::IsRemoteConfigsReady() ? "second, analytics ready" : "second, too early");
  });
  app->Load(BuildList());
  // 0.3 s falls before the end of the 0.4 s set-up, and the 0.2 s step below passes it.
  app->StepSeconds(0.3f);
  EXPECT_TRUE(calls.empty()) << "not before the set-up has ended";
  app->StepSeconds(0.2f);
  EXPECT_EQ(calls, (Lines{"first", "second, analytics ready"}));
  // At 0.5 s the callbacks have already run, but the scene stays up until 3 s.
  SDKLoadSceneManager::OnInitializedSDK().Add([&] { calls.push_back("added during the wait"); });
  EXPECT_GT(SecondsUntilNext(), 0);
  // Gives a dropped callback time to show up wrongly after the scene change.
  app->StepSeconds(1);
  EXPECT_EQ(calls, (Lines{"first", "second, analytics ready"}));
  EXPECT_TRUE(SDKLoadSceneManager::OnInitializedSDK().IsEmpty());
}

TEST_F(Startup, AFailingCallbackStopsTheSequenceAndTheSceneStays) {
  app.emplace(assets.Root());
  bool laterRan = false;
  SDKLoadSceneManager::OnInitializedSDK().Add([] { throw std::runtime_error("the game's hook broke"); });
  // Added second, so it would run only if the sequence carried on past the exception.
  SDKLoadSceneManager::OnInitializedSDK().Add([&] { laterRan = true; });
  app->Load(BuildList());
  // Six seconds is twice the minimum, so -1 means the sequence stopped and is not merely slow.
  EXPECT_EQ(SecondsUntilNext(6), -1);
  EXPECT_FALSE(laterRan);
  EXPECT_TRUE(app->Log().Contains(engine::LogLevel::Error, "the game's hook broke"));
}

TEST_F(Startup, TheLastSceneOfTheBuildHasNoSceneToLoadAndSaysSo) {
  app.emplace(assets.Root());
  // Keeps only the Startup entry, leaving nothing after it to load.
  app->Load({BuildList().front()});
  app->StepSeconds(4);
  EXPECT_EQ(Active(), "Startup");
  // Exactly one error by 4 s, a second past the minimum, also shows that the failed move is not
  // reported again on each frame.
  EXPECT_EQ(app->Log().ErrorCount(), 1);
}

}  // namespace
