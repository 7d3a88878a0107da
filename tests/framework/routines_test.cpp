// Delayed and repeated calls on a component, and the loading screen's dots:
// when they run, and that they end with their component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/scene.h"
#include "framework/extensions.h"
#include "framework/load_screen.h"
#include "tests/support/test_app.h"

namespace {

using GameSystem::Extensions;

// Has no behaviour of its own; it only gives the routines an owner whose destruction can end them.
class Host : public engine::Component {};

// Calls ExecWithDelay or ExecNextFrame from its Update on frame `callFrame`.
class FrameCaller : public engine::Component {
 public:
  long callFrame = 2;
  float delay = -1;  // < 0: ExecNextFrame
  // Both frame numbers stay 0 until their event happens, so an action that never ran cannot match
  // an expected frame.
  long calledIn = 0;
  long ranIn = 0;

 protected:
  void Update() override {
    // Testing for equality lets the call happen in one frame only, however long the test goes on
    // stepping.
    if (engine::Time::FrameCount() != callFrame) return;
    calledIn = engine::Time::FrameCount();
    // Reads the frame count when the action runs, not when it is created.
    auto action = [this] { ranIn = engine::Time::FrameCount(); };
    if (delay < 0) Extensions::ExecNextFrame(*this, action);
    else Extensions::ExecWithDelay(*this, delay, action);
  }
};

class RoutinesTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.25f;  // exact in floats, so waits end on known frames

  Host& LoadHost() {
    return *app.Load([](engine::Scene& s) { s.CreateObject("Host").AddComponent<Host>(); }).FindObjectOfType<Host>();
  }

  test_support::TestApp app;
};

TEST_F(RoutinesTest, DelayedAndNextFrameCallsNeverRunWithinTheCallingFrame) {
  struct Case {
    const char* name;
    float delay;
    long framesLater;
  };
  // A delay ends on the first frame whose elapsed time reaches it. With steps of 0.25, 0.3 is not
  // reached at 0.25 but is at 0.5, so it takes two frames; 1.0 takes exactly four. A delay of 0
  // still waits for the next frame.
  const Case cases[] = {{"next frame", -1, 1},
                        {"delay 0", 0, 1},
                        {"one step", kStep, 1},
                        {"between steps", 0.3f, 2},
                        {"one second", 1.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& caller = *app.Load([](engine::Scene& s) { s.CreateObject("Caller").AddComponent<FrameCaller>(); })
                        .FindObjectOfType<FrameCaller>();
    // Set relative to the current count, because the cases share one app that has already run
    // frames for the earlier ones.
    caller.callFrame = engine::Time::FrameCount() + 2;
    caller.delay = c.delay;
    // The call comes in the second step and the longest delay ends four frames later, in the
    // sixth, so eight steps cover every case.
    app.Step(8, kStep);
    // Stops here if Update missed its frame, since the next comparison would then be meaningless.
    ASSERT_EQ(caller.calledIn, caller.callFrame);
    EXPECT_EQ(caller.ranIn, caller.calledIn + c.framesLater);
  }
}

TEST_F(RoutinesTest, IntervalCallsAtOnceThenEveryIntervalUntilStopped) {
  Host& host = LoadHost();
  std::vector<float> times;
  engine::Routine routine =
      Extensions::ExecWithInterval(host, 2, [&] { times.push_back(engine::Time::TimeSinceStart()); });
  EXPECT_EQ(times, (std::vector<float>{0})) << "the first call happens before the handle is returned";
  app.Step(19, kStep);  // to 4.75 s
  EXPECT_EQ(times, (std::vector<float>{0, 2, 4}));
  EXPECT_TRUE(routine.IsRunning());
  routine.Stop();
  // Sixteen more steps reach 8.75 s. A routine that was still running would have called at 6 and
  // at 8.
  app.Step(16, kStep);
  EXPECT_EQ(times.size(), 3u);
  EXPECT_FALSE(routine.IsRunning());
}

TEST_F(RoutinesTest, RoutinesEndWhenTheirComponentIsDestroyed) {
  Host& host = LoadHost();
  int delayed = 0, nextFrame = 0, repeated = 0;
  Extensions::ExecWithDelay(host, 1, [&] { ++delayed; });
  Extensions::ExecNextFrame(host, [&] { ++nextFrame; });
  engine::Routine interval = Extensions::ExecWithInterval(host, 1, [&] { ++repeated; });
  // At 0.25 s the next-frame call has run, while the two waits of 1 s are still pending.
  app.Step(1, kStep);
  EXPECT_EQ(nextFrame, 1);
  engine::Destroy(host);  // gone at the end of the next frame, before anything else is due
  // Brings the time to 2.25 s, past the point where the delayed call and the second interval call
  // would have been due.
  app.Step(8, kStep);
  EXPECT_EQ(delayed, 0);
  EXPECT_EQ(repeated, 1) << "only the call made inside ExecWithInterval";
  EXPECT_FALSE(interval.IsRunning());
}

TEST_F(RoutinesTest, DelayedCallsNeedAnActionButAnIntervalMayWaitWithout) {
  Host& host = LoadHost();
  // The missing action is refused in the call itself, before any frame has run.
  EXPECT_THROW(Extensions::ExecWithDelay(host, 1, nullptr), std::invalid_argument);
  EXPECT_THROW(Extensions::ExecNextFrame(host, nullptr), std::invalid_argument);
  // With no action the routine keeps waiting. Four steps make 1 s, so the interval passes twice
  // with nothing to call and no error in the log.
  engine::Routine idle = Extensions::ExecWithInterval(host, 0.5f, nullptr);
  app.Step(4, kStep);
  EXPECT_TRUE(idle.IsRunning());
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST_F(RoutinesTest, LoadScreenCyclesNoneToThreeDotsEveryIncrement) {
  auto& screen = *app.Load([](engine::Scene& s) {
                       s.CreateObject("Loading").AddComponent<GameSystem::LoadScreen>().dotIncrementTime = 0.5f;
                     })
                      .FindObjectOfType<GameSystem::LoadScreen>();
  EXPECT_EQ(screen.loadingText, "Now Loading");
  // Each text lasts 0.5 s, which is two samples. The first entry stands alone because the first
  // change falls on the second sample; after three dots, at 2.0 s, the text returns to none.
  const std::vector<std::string> expected{"Now Loading",   "Now Loading.",   "Now Loading.",   "Now Loading..",
                                          "Now Loading..", "Now Loading...", "Now Loading...", "Now Loading",
                                          "Now Loading",   "Now Loading."};
  std::vector<std::string> shown;  // after each step of 0.25 s: 0.25, 0.5, ..., 2.5
  for (std::size_t i = 0; i < expected.size(); ++i) {
    app.Step(1, kStep);
    shown.push_back(screen.loadingText);
  }
  EXPECT_EQ(shown, expected);
  // The text routine must end with its object; the frames that follow would log an error if it
  // failed on a destroyed screen.
  engine::Destroy(screen.GetGameObject());
  app.Step(4, kStep);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

}  // namespace
