// The app's Facebook SDK: the desktop form by default, replaceable but never by
// null, and the desktop form's timing and log lines.
#include <gtest/gtest.h>

#include "sdk/init/facebook_sdk.h"
#include "tests/support/test_app.h"

namespace {

using Tavrin::SDKManagement::Runtime::DesktopFacebookSdk;
using Tavrin::SDKManagement::Runtime::FacebookSdks;

TEST(FacebookSdks, TheDesktopFormByDefaultAndNeverNull) {
  test_support::TestApp app;
  auto& sdks = app.App().Get<FacebookSdks>();
  // Checks the concrete type of the default; the next line checks that the static accessor and the
  // app's own service hand out the same object.
  EXPECT_NE(dynamic_cast<DesktopFacebookSdk*>(&sdks.Get()), nullptr);
  EXPECT_EQ(&FacebookSdks::Current(), &sdks.Get());
  EXPECT_THROW(sdks.Set(nullptr), std::invalid_argument);
}

TEST(DesktopFacebookSdk, CompletesInitialisationOnTheNextFrameAndLogsEachCall) {
  test_support::TestApp app;
  app.Load([](engine::Scene&) {});
  // Built on the app's scheduler, so app.Step() is what drives its callback.
  DesktopFacebookSdk sdk(app.App().GetScheduler());
  int completed = 0;
  sdk.Init([&] { ++completed; });
  // The callback must not run inside Init: callers may rely on Init returning first.
  EXPECT_EQ(completed, 0);
  app.Step();
  EXPECT_EQ(completed, 1);
  // Three more frames show that the callback fires once, not on every frame.
  app.Step(3);
  EXPECT_EQ(completed, 1);
  sdk.ActivateApp();
  sdk.SetAutoLogAppEventsEnabled(false);
  sdk.SetDataProcessingOptions({});
  sdk.SetDataProcessingOptions({"LDU"}, 1, 1000);
  for (const char* line : {"init", "activate app", "automatic app-event logging off", "data-processing options []",
                           "data-processing options [LDU], country 1, state 1000"})
    EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Info, line)) << line;
  // An empty callback is refused at the call, not a frame later when it would be run.
  EXPECT_THROW(sdk.Init({}), std::invalid_argument);
}

}  // namespace
