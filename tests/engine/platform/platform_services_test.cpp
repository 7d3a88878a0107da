// The per-app set of device services: desktop forms by default, the
// command line's overrides, replacement by doubles and the network monitor's
// offline period.
#include <gtest/gtest.h>

#include "engine/platform/platform_services.h"
#include "tests/engine/platform/scoped_env.h"
#include "tests/support/test_app.h"

namespace {

// The reference to the app's services is taken before UsePlatform runs, so the later checks pass
// only if the overrides land in that same object. "JP" is the part of "ja_JP" after the
// underscore.
TEST(PlatformServices, DesktopFormsByDefaultAndTheCommandLineOverrides) {
  test_support::TestApp app;
  auto& services = app.App().Get<engine::PlatformServices>();
  EXPECT_EQ(&services, &engine::PlatformServices::Current());
  EXPECT_NE(dynamic_cast<engine::DesktopNetworkMonitor*>(&services.Network()), nullptr);
  EXPECT_NE(dynamic_cast<engine::DesktopWebBrowser*>(&services.Browser()), nullptr);
  EXPECT_NE(dynamic_cast<engine::DesktopDeviceLocale*>(&services.Locale()), nullptr);

  engine::UsePlatform(app.App(), {.locale = "ja_JP", .timeZone = "Asia/Tokyo", .offlineForSeconds = 1});
  EXPECT_EQ(services.Locale().Country(), "JP");
  EXPECT_EQ(services.Locale().TimeZone(), "Asia/Tokyo");
  // No frame is stepped between UsePlatform and this check, so the one offline second has not run
  // out yet.
  EXPECT_EQ(services.Network().Reachability(), engine::NetworkReachability::NotReachable);
}

TEST(PlatformServices, ANullServiceIsRefused) {
  test_support::TestApp app;
  auto& services = app.App().Get<engine::PlatformServices>();
  EXPECT_THROW(services.SetNetwork(nullptr), std::invalid_argument);
  EXPECT_THROW(services.SetBrowser(nullptr), std::invalid_argument);
  EXPECT_THROW(services.SetLocale(nullptr), std::invalid_argument);
}

TEST(NetworkMonitor, OfflineForTheFirstSecondsOfGameTimeThenTheInterfacesDecide) {
  engine::FrameClock clock;
  engine::DesktopNetworkMonitor monitor(clock, 2);
  // The expected answer depends on the machine that runs the test: with no connected interface it
  // is NotReachable after the offline period too.
  const auto connected = engine::HasConnectedInterface() ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : engine::NetworkReachability::NotReachable;
  // 1.99 and 2.0 bracket the end of the two-second period: at exactly 2.0 the interfaces already
  // decide.
  for (double time : {0.0, 1.0, 1.99}) {
    clock.time = time;
    EXPECT_EQ(monitor.Reachability(), engine::NetworkReachability::NotReachable) << time;
  }
  for (double time : {2.0, 5.0}) {
    clock.time = time;
    EXPECT_EQ(monitor.Reachability(), connected) << time;
  }
  // Time goes back to 0, where an offline period would show at once if the monitor had one by
  // default.
  clock.time = 0;
  EXPECT_EQ(engine::DesktopNetworkMonitor(clock).Reachability(), connected) << "no offline period";
}

}  // namespace
