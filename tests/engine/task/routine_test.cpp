// Routines: tasks that run on behalf of a component and end with it.
#include "engine/task/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/task/task_completion_source.h"
#include "tests/engine/task/task_test_support.h"

namespace {

using engine::Routine;
using engine::StartRoutine;
using engine::Task;
using engine::WaitSeconds;
using task_test::FrameProbe;
using task_test::Host;
using task_test::LoadHost;
using test_support::TestApp;

// The shape of a repeating routine: act, then wait, for ever.
Task<void> Every(float interval, std::function<void()> action, int* live) {
  // The probe sits in the coroutine's frame, so the counter drops again only when that frame is
  // freed. For a loop without an end, that happens only if the routine is stopped or goes with its
  // owner. The action is taken by value for the same reason: it must outlive the call that made
  // it.
  FrameProbe probe(*live);
  for (;;) {
    action();
    co_await WaitSeconds(interval);
  }
}

// Calls itself down to depth 0, where the only wait is, so a start at depth 2 leaves three frames
// suspended on one another. Once the wait is over, each level adds one to resumed on the way back
// up.
Task<int> Deep(int& live, int depth, int& resumed) {
  FrameProbe probe(live);
  if (depth == 0) co_await WaitSeconds(0.5f);
  else co_await Deep(live, depth - 1, resumed);
  ++resumed;
  co_return depth;
}

// Has no probe of its own, so live shows 3 while this waits, whereas resumed reaches 4 when it
// runs to its end.
Task<void> Chain(int& live, int& resumed) {
  co_await Deep(live, 2, resumed);
  ++resumed;
}

TEST(Routine, RunsItsFirstStepBeforeStartRoutineReturnsThenKeepsTime) {
  TestApp app;
  Host& host = LoadHost(app);
  int live = 0;
  std::vector<float> calls;
  Routine routine = StartRoutine(host, Every(
                                           2, [&calls] { calls.push_back(engine::Time::TimeSinceStart()); }, &live));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(routine.IsRunning());
  // Sixty frames of 0.1 s reach 6 s. The action ran at 0 inside StartRoutine and then at 2, 4 and
  // 6, which makes four calls.
  app.Step(60, 0.1f);
  ASSERT_EQ(calls.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(calls[i], 2.0f * i, 1e-4f);
}

TEST(Routine, EndsWithItsOwnerMidWaitAndFreesItsFrames) {
  TestApp app;
  Host& host = LoadHost(app);
  int live = 0, resumed = 0;
  Routine routine = StartRoutine(host, Chain(live, resumed));
  EXPECT_EQ(live, 3);
  // Leaves the chain 0.1 s into its 0.5 s wait when the owner is destroyed.
  app.Step(1, 0.1f);
  engine::Destroy(host.GetGameObject());
  app.Step(1, 0.1f);  // destroyed at the end of this frame
  EXPECT_FALSE(routine.IsRunning());
  app.Step(10, 0.1f);  // the wait falls due
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(app.App().GetScheduler().HeldCount(), 0u);
}

TEST(Routine, StopEndsItEvenWhenItsWaitIsDueInThisFrame) {
  TestApp app;
  Host& host = LoadHost(app);
  int live = 0, resumed = 0;
  Routine routine = StartRoutine(host, Chain(live, resumed));
  app.Step(4, 0.1f);  // 0.4 s: the wait is due in the next frame
  routine.Stop();
  EXPECT_FALSE(routine.IsRunning());
  app.Step(3, 0.1f);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(live, 0);
  routine.Stop();  // stopping an ended routine does nothing
  // A default-made handle has no routine behind it; stopping and querying it must still be
  // harmless.
  Routine none;
  none.Stop();
  EXPECT_FALSE(none.IsRunning());
}

TEST(Routine, CanStopItselfFromInsideAStep) {
  TestApp app;
  Host& host = LoadHost(app);
  int live = 0, calls = 0;
  // Declared ahead of the start because the action captures it by reference. The first call runs
  // before the assignment has happened; the stop comes on the third, two frames later, when the
  // handle is set.
  Routine routine;
  routine = StartRoutine(host, Every(
                                   0.1f,
                                   [&] {
                                     // This stops a coroutine that is executing at that moment.
                                     // C++ allows only a suspended coroutine to be destroyed, so
                                     // the frame has to outlast this call, and live is checked
                                     // only after the frames have run.
                                     if (++calls == 3) routine.Stop();
                                   },
                                   &live));
  app.Step(10, 0.1f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(live, 0);
}

// Takes the handle by reference and reads it only after the wait, so a caller may assign the
// target after starting this.
Task<void> StopAfter(Routine& target, float seconds) {
  co_await WaitSeconds(seconds);
  target.Stop();
}

Task<void> MarkAfter(bool& marked, float seconds) {
  co_await WaitSeconds(seconds);
  marked = true;
}

Task<void> AwaitStopper(Routine& self, bool& marked) {
  co_await StopAfter(self, 0.1f);
  marked = true;
}

TEST(Routine, StoppedByAnEarlierStepOfTheSameFrameIsNotResumed) {
  TestApp app;
  Host& host = LoadHost(app);
  Routine target;
  bool marked = false;
  // Both waits fall due in frame 2, and this one was started first, so it stops the target just
  // before the target's own turn. The returned handle is dropped on purpose: letting go of a
  // handle does not stop its routine.
  StartRoutine(host, StopAfter(target, 0.2f));  // its step comes first in the frame
  target = StartRoutine(host, MarkAfter(marked, 0.2f));
  app.Step(3, 0.1f);
  EXPECT_FALSE(marked);

  // A routine stopped by the last step of a task it awaits goes no further.
  Routine self;
  bool afterAwait = false;
  // The inner task stops the routine that is awaiting it and then ends, which would normally
  // resume the awaiter. The flag must stay false all the same.
  self = StartRoutine(host, AwaitStopper(self, afterAwait));
  app.Step(2, 0.1f);
  EXPECT_FALSE(afterAwait);
  EXPECT_FALSE(self.IsRunning());
}

TEST(Routine, ThatEndsByItselfIsNoLongerRunning) {
  TestApp app;
  Host& host = LoadHost(app);
  int live = 0, resumed = 0;
  Routine routine = StartRoutine(host, Chain(live, resumed));
  app.Step(6, 0.1f);
  // Three levels of Deep and Chain itself each add one after the 0.5 s wait.
  EXPECT_EQ(resumed, 4);
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_EQ(live, 0);

  auto noWait = []() -> Task<void> { co_return; };
  EXPECT_FALSE(StartRoutine(host, noWait()).IsRunning());
}

Task<void> FailAfter(float seconds) {
  co_await WaitSeconds(seconds);
  throw std::runtime_error("routine broke");
}

TEST(Routine, AnErrorEndsItAndIsLoggedWithTheOwnersNames) {
  TestApp app;
  Host& host = LoadHost(app, "Spinner");
  Routine later = StartRoutine(host, FailAfter(0.1f));
  // A NaN wait throws during the first step, while StartRoutine is still running. The error is
  // logged and the call returns an ended routine instead of throwing to its caller.
  Routine atOnce = StartRoutine(host, FailAfter(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(atOnce.IsRunning());
  EXPECT_EQ(app.Log().ErrorCount(), 1);
  app.Step(2, 0.1f);
  EXPECT_FALSE(later.IsRunning());
  EXPECT_EQ(app.Log().ErrorCount(), 2);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "Spinner/"));
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "routine broke"));
}

TEST(Routine, RefusesAnEmptyTaskOrOneAlreadyAwaited) {
  TestApp app;
  Host& host = LoadHost(app);
  EXPECT_THROW(StartRoutine(host, Task<void>()), std::invalid_argument);
  auto inner = FailAfter(1);
  // The coroutine starts at once and awaits inner, so inner already has an awaiter when it is
  // offered to StartRoutine. Keeping outer in a variable keeps that await in place.
  auto outer = [](Task<void>& t) -> Task<void> { co_await t; }(inner);
  EXPECT_THROW(StartRoutine(host, std::move(inner)), std::invalid_argument);
}

Task<void> AwaitAnswer(engine::TaskCompletionSource<int>& source, int& answer) { answer = co_await source.GetTask(); }

TEST(Routine, ThatWaitsForAnAnswerEndsWithItsOwnerToo) {
  TestApp app;
  Host& host = LoadHost(app);
  engine::TaskCompletionSource<int> source;
  int answer = 0;
  Routine routine = StartRoutine(host, AwaitAnswer(source, answer));
  // Destroys only the component, not its game object as the earlier test does; that alone must end
  // the routine. The answer then arrives with nobody left to take it.
  engine::Destroy(host);
  app.Step();
  source.SetResult(5);
  app.Step();
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(routine.IsRunning());
}

TEST(Routine, PendingRoutinesGoWithTheirSceneAndWithTheApp) {
  // Declared outside the block because the frames still change live while the app is being
  // destroyed, and it is checked after that.
  int live = 0, calls = 0;
  {
    TestApp app;
    Host& first = LoadHost(app);
    StartRoutine(first, Every(
                            0.1f, [&calls] { ++calls; }, &live));
    app.Step(1, 0.1f);
    // One call inside StartRoutine and one in the first frame.
    EXPECT_EQ(calls, 2);
    LoadHost(app, "Next");  // replaces the scene, and with it the routine's owner
    app.Step(3, 0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(live, 0);

    Host& next = *app.Scene().Find("Next")->GetComponent<Host>();
    StartRoutine(next, Every(
                           0.1f, [] {}, &live));
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
}

}  // namespace
