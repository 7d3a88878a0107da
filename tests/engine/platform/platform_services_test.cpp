// The per-app set of device services: desktop forms by default, the
// command line's overrides, replacement by doubles, the network monitor's
// offline period and the desktop Facebook SDK's timing.
#include <gtest/gtest.h>

#include "engine/platform/platform_services.h"
#include "tests/engine/platform/scoped_env.h"
#include "tests/support/test_app.h"

namespace {

TEST(PlatformServices, DesktopFormsByDefaultAndTheCommandLineOverrides) {
  test_support::TestApp app;
  auto& services = engine::PlatformServices::Of(app.App());
  EXPECT_EQ(&services, &engine::PlatformServices::Current());
  EXPECT_NE(dynamic_cast<engine::DesktopNetworkMonitor*>(&services.Network()), nullptr);
  EXPECT_NE(dynamic_cast<engine::DesktopWebBrowser*>(&services.Browser()), nullptr);
  EXPECT_NE(dynamic_cast<engine::DesktopDeviceLocale*>(&services.Locale()), nullptr);
  EXPECT_NE(dynamic_cast<engine::DesktopFacebookSdk*>(&services.Facebook()), nullptr);

  engine::UseDesktopPlatform(app.App(), {.locale = "ja_JP", .timeZone = "Asia/Tokyo", .offlineForSeconds = 1});
  EXPECT_EQ(services.Locale().Country(), "JP");
  EXPECT_EQ(services.Locale().TimeZone(), "Asia/Tokyo");
  EXPECT_EQ(services.Network().Reachability(), engine::NetworkReachability::NotReachable);
}

TEST(PlatformServices, ANullServiceIsRefused) {
  test_support::TestApp app;
  auto& services = engine::PlatformServices::Of(app.App());
  EXPECT_THROW(services.SetNetwork(nullptr), std::invalid_argument);
  EXPECT_THROW(services.SetBrowser(nullptr), std::invalid_argument);
  EXPECT_THROW(services.SetLocale(nullptr), std::invalid_argument);
  EXPECT_THROW(services.SetFacebook(nullptr), std::invalid_argument);
}

TEST(NetworkMonitor, OfflineForTheFirstSecondsOfGameTimeThenTheInterfacesDecide) {
  engine::FrameClock clock;
  engine::DesktopNetworkMonitor monitor(clock, 2);
  const auto connected = engine::HasConnectedInterface() ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : engine::NetworkReachability::NotReachable;
  for (double time : {0.0, 1.0, 1.99}) {
    clock.time = time;
    EXPECT_EQ(monitor.Reachability(), engine::NetworkReachability::NotReachable) << time;
  }
  for (double time : {2.0, 5.0}) {
    clock.time = time;
    EXPECT_EQ(monitor.Reachability(), connected) << time;
  }
  clock.time = 0;
  EXPECT_EQ(engine::DesktopNetworkMonitor(clock).Reachability(), connected) << "no offline period";
}

TEST(DesktopFacebookSdk, CompletesInitialisationOnTheNextFrameAndLogsEachCall) {
  test_support::TestApp app;
  app.Load([](engine::Scene&) {});
  engine::DesktopFacebookSdk sdk(app.App().GetScheduler());
  int completed = 0;
  sdk.Init([&] { ++completed; });
  EXPECT_EQ(completed, 0);
  app.Step();
  EXPECT_EQ(completed, 1);
  app.Step(3);
  EXPECT_EQ(completed, 1);
  sdk.ActivateApp();
  sdk.SetAutoLogAppEventsEnabled(false);
  sdk.SetDataProcessingOptions({});
  sdk.SetDataProcessingOptions({"LDU"}, 1, 1000);
  for (const char* line : {"init", "activate app", "automatic app-event logging off", "data-processing options []",
                           "data-processing options [LDU], country 1, state 1000"})
    EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Info, line)) << line;
  EXPECT_THROW(sdk.Init({}), std::invalid_argument);
}

}  // namespace
