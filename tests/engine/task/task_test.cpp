// Tasks: eager start, waits on game time and frames, awaiting, WhenAll and errors.
#include "engine/task/task.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/task/task_test_support.h"

namespace {

using engine::NextFrame;
using engine::Task;
using engine::WaitSeconds;
using engine::WaitUntil;
using task_test::Frame;
using task_test::FrameProbe;
using test_support::TestApp;

Task<void> Record(std::vector<std::string>& log, float seconds) {
  log.push_back("start");
  co_await WaitSeconds(seconds);
  log.push_back("after wait");
}

Task<long> FrameAfterWait(float seconds) {
  co_await WaitSeconds(seconds);
  co_return Frame();
}

Task<int> Value(int value, float seconds) {
  // A negative time skips the wait altogether, so the task has already ended when the call
  // returns. Zero still waits, until the next frame.
  if (seconds >= 0) co_await WaitSeconds(seconds);
  co_return value;
}

// The message is taken by value so that it lives in the coroutine's frame and is still there when
// the wait is over.
Task<int> Fail(std::string message, float seconds) {
  if (seconds >= 0) co_await WaitSeconds(seconds);
  throw std::runtime_error(message);
}

Task<void> Probed(int& live, bool& resumed) {
  FrameProbe probe(live);
  co_await WaitSeconds(1);
  resumed = true;
}

TEST(Task, RunsToItsFirstWaitBeforeTheCallReturns) {
  TestApp app;
  std::vector<std::string> log;
  auto task = Record(log, 0.5f);
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  EXPECT_FALSE(task.IsCompleted());
  // Asking for the result of an unfinished task is an error; it does not block until the task
  // ends.
  EXPECT_THROW(task.Result(), std::logic_error);

  auto done = Value(7, -1);  // no wait at all: ended by the time the call returns
  ASSERT_TRUE(done.IsCompleted());
  EXPECT_EQ(done.Result(), 7);
}

// Waits started between frame 1 and frame 2 (game time 0.1 s, frames of 0.1 s).
struct WaitCase {
  float seconds;
  long resumeFrame;
};

TEST(Task, WaitSecondsResumesOnTheFirstFrameWhoseTimeReachesTheWait) {
  // Frame n has the time n * 0.1 s and the waits start at 0.1 s. A wait of 0.25 is due at 0.35, so
  // frame 4 at 0.4 s is the first to reach it; 1.0 is due at 1.1, which is frame 11. Zero and
  // negative waits still go to the next frame.
  const WaitCase cases[] = {{0, 2}, {-1, 2}, {0.05f, 2}, {0.1f, 2}, {0.25f, 4}, {0.3f, 4}, {1.0f, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    TestApp app;
    app.Step(1, 0.1f);
    auto task = FrameAfterWait(c.seconds);
    // The bound of 20 frames makes a wait that is not resumed fail the test instead of hanging it.
    for (int i = 0; i < 20 && !task.IsCompleted(); ++i) app.Step(1, 0.1f);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), c.resumeFrame);
  }
}

// Starts a zero wait from inside Update: the scheduled-work phase of that
// same frame comes later, and must still not resume it.
struct WaitsInUpdate : engine::Component {
  Task<long> task;
  void Update() override {
    // The member starts out empty, so only the first update starts a wait; later ones leave the
    // task and its result alone.
    if (!task.IsValid()) task = FrameAfterWait(0);
  }
};

TEST(Task, ZeroWaitStartedDuringAFrameResumesOnTheNextOne) {
  TestApp app;
  app.Load([](engine::Scene& s) { s.CreateObject("W").AddComponent<WaitsInUpdate>(); });
  auto& waiter = *app.Scene().Find("W")->GetComponent<WaitsInUpdate>();
  app.Step();
  ASSERT_TRUE(waiter.task.IsValid());
  EXPECT_FALSE(waiter.task.IsCompleted());
  app.Step();
  ASSERT_TRUE(waiter.task.IsCompleted());
  EXPECT_EQ(waiter.task.Result(), 2);
}

Task<void> CountFrames(std::vector<long>& frames, int count) {
  for (int i = 0; i < count; ++i) {
    co_await NextFrame();
    frames.push_back(Frame());
  }
}

TEST(Task, NextFrameResumesOncePerFrame) {
  TestApp app;
  std::vector<long> frames;
  auto task = CountFrames(frames, 3);
  // Five frames run, but the task ends in the third, so nothing is recorded for the last two.
  app.Step(5);
  EXPECT_EQ(frames, (std::vector<long>{1, 2, 3}));
  EXPECT_TRUE(task.IsCompleted());
}

Task<int> SumOfTwo(std::vector<long>& resumedAt) {
  int a = co_await Value(2, 0.2f);
  resumedAt.push_back(Frame());
  // The frame number recorded after this await is 2 again, the same as after the first, because
  // awaiting an ended task goes straight on.
  int b = co_await Value(3, -1);  // already ended: no suspension
  resumedAt.push_back(Frame());
  co_return a + b;
}

TEST(Task, AwaitingATaskGivesItsResultInTheFrameItEnds) {
  TestApp app;
  std::vector<long> resumedAt;
  auto task = SumOfTwo(resumedAt);
  app.Step(3, 0.1f);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 5);
  EXPECT_EQ(resumedAt, (std::vector<long>{2, 2}));
}

Task<std::string> CatchAtAwait(Task<int> inner) {
  try {
    co_await inner;
    co_return "no error";
  } catch (const std::runtime_error& e) {
    co_return e.what();
  }
}

TEST(Task, AnErrorEndsTheTaskAndIsRethrownAtItsAwaiter) {
  TestApp app;
  auto late = CatchAtAwait(Fail("late", 0.1f));
  // The error is raised before CatchAtAwait is even entered. The task holds on to it and throws it
  // at the await.
  auto early = CatchAtAwait(Fail("early", -1));  // thrown during the eager start
  ASSERT_TRUE(early.IsCompleted());
  EXPECT_EQ(early.Result(), "early");
  app.Step(2, 0.1f);
  ASSERT_TRUE(late.IsCompleted());
  EXPECT_EQ(late.Result(), "late");
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST(Task, AnErrorNobodySawIsLoggedWhenTheTaskGoes) {
  TestApp app;
  {
    auto unseen = Fail("lost error", 0.1f);
    app.Step(2, 0.1f);
    EXPECT_TRUE(unseen.IsFaulted());
    // A failed task that still exists may yet be asked for its result, so nothing is logged until
    // it is destroyed unread.
    EXPECT_EQ(app.Log().ErrorCount(), 0);
  }
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "lost error"));
  {
    auto seen = Fail("read error", -1);
    // Reading the result counts as seeing the error, so this one leaves no log entry when the task
    // goes.
    EXPECT_THROW(seen.Result(), std::runtime_error);
  }
  EXPECT_FALSE(app.Log().Contains(engine::LogLevel::Error, "read error"));
  EXPECT_EQ(app.Log().ErrorCount(), 1);
}

TEST(Task, DestroyingAWaitingTaskCancelsItAndFreesItsFrame) {
  TestApp app;
  int live = 0;
  bool resumed = false;
  {
    auto task = Probed(live, resumed);
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
  // Three seconds go well past the one-second wait, so a wake-up left behind in the scheduler
  // would show here.
  app.Step(3, 1.0f);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

Task<int> Nested(int& live, int depth) {
  FrameProbe probe(live);
  if (depth == 0) {
    co_await WaitSeconds(10);
    co_return 0;
  }
  // Each level awaits the next, so a depth of 3 makes four frames, with only the innermost one
  // waiting on time.
  co_return 1 + co_await Nested(live, depth - 1);
}

TEST(Task, CancellingFreesTheWholeChainOfAwaitedTasks) {
  TestApp app;
  int live = 0;
  {
    auto task = Nested(live, 3);
    EXPECT_EQ(live, 4);
    app.Step();
  }
  EXPECT_EQ(live, 0);
  // Twenty seconds pass the ten-second wait of the freed innermost frame; resuming it would touch
  // memory that is gone.
  app.Step(1, 20.0f);
}

Task<void> AwaitTwice(Task<int>& shared, std::string& error) {
  // Starts at once and becomes the awaiter of shared, so the await below is the second one and
  // throws without suspending.
  auto first = [](Task<int>& t) -> Task<int> { co_return co_await t; }(shared);
  try {
    co_await shared;
  } catch (const std::logic_error& e) {
    error = e.what();
  }
  // Lets the first awaiter finish normally: the refused second await must not have disturbed it.
  co_await first;
}

TEST(Task, ATaskCanBeAwaitedOnce) {
  TestApp app;
  auto shared = Value(4, 0.1f);
  std::string error;
  auto task = AwaitTwice(shared, error);
  EXPECT_NE(error.find("awaited once"), std::string::npos) << error;
  app.Step(2, 0.1f);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_NO_THROW(task.Result());
  EXPECT_THROW(shared.Result(), std::logic_error);  // the awaiter took the result
}

Task<std::string> AwaitHeldElsewhere(Task<int>& held) {
  try {
    co_await held;
  } catch (const std::runtime_error& e) {
    co_return e.what();
  }
  co_return "no error";
}

TEST(Task, AnAwaiterWhoseTaskIsDestroyedGetsAnError) {
  TestApp app;
  auto held = Value(1, 5);
  auto awaiter = AwaitHeldElsewhere(held);
  // Assigning an empty task destroys the held one while the awaiter is suspended on it.
  held = {};
  EXPECT_FALSE(awaiter.IsCompleted());  // woken through the scheduler, not inside the destruction
  app.Step();
  ASSERT_TRUE(awaiter.IsCompleted());
  EXPECT_NE(awaiter.Result().find("destroyed before it ended"), std::string::npos);
}

TEST(Task, BadUseIsAClearError) {
  TestApp app;
  Task<int> empty;
  EXPECT_THROW(empty.Result(), std::logic_error);
  // The bad wait throws inside the coroutine, so the call itself returns a faulted task and the
  // error appears only when the result is read.
  auto nan = FrameAfterWait(std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(nan.IsFaulted());
  EXPECT_THROW(nan.Result(), std::invalid_argument);
  auto awaitsEmpty = [](Task<int>& t) -> Task<int> { co_return co_await t; }(empty);
  EXPECT_THROW(awaitsEmpty.Result(), std::logic_error);
}

TEST(WhenAll, GivesTheResultsInTaskOrderOnceTheLastEnds) {
  TestApp app;
  std::vector<Task<int>> tasks;
  tasks.push_back(Value(1, 0.3f));
  tasks.push_back(Value(2, 0.1f));
  tasks.push_back(Value(3, -1));
  auto all = engine::WhenAll(std::move(tasks));
  // After 0.2 s the tasks for 2 and 3 have ended and the one for 1 is still waiting. They end in
  // the reverse of their order in the list, yet the results follow the list.
  app.Step(2, 0.1f);
  EXPECT_FALSE(all.IsCompleted());
  app.Step(1, 0.1f);
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

  // With no tasks there is nothing to wait for, so the combined task has ended by the time the
  // call returns.
  auto none = engine::WhenAll(std::vector<Task<int>>{});
  ASSERT_TRUE(none.IsCompleted());
  EXPECT_TRUE(none.Result().empty());
}

Task<void> Sleep(std::vector<std::string>& log, std::string name, float seconds) {
  co_await WaitSeconds(seconds);
  log.push_back(std::move(name));
}

TEST(WhenAll, OfVoidTasksEndsWhenEveryTaskHasEnded) {
  TestApp app;
  std::vector<std::string> log;
  std::vector<Task<void>> tasks;
  tasks.push_back(Sleep(log, "slow", 0.2f));
  tasks.push_back(Sleep(log, "fast", 0.1f));
  auto all = engine::WhenAll(std::move(tasks));
  app.Step(1, 0.1f);
  EXPECT_FALSE(all.IsCompleted());
  app.Step(1, 0.1f);
  EXPECT_TRUE(all.IsCompleted());
  EXPECT_EQ(log, (std::vector<std::string>{"fast", "slow"}));
}

TEST(WhenAll, WaitsForAllThenRethrowsTheFirstErrorAndLogsTheOthers) {
  TestApp app;
  std::vector<Task<int>> tasks;
  tasks.push_back(Value(1, 0.3f));
  tasks.push_back(Fail("second fails", 0.2f));
  tasks.push_back(Fail("third fails", 0.1f));
  auto all = engine::WhenAll(std::move(tasks));
  // Both failures have happened by now, but the first task needs 0.3 s, so an error does not cut
  // the wait short.
  app.Step(2, 0.1f);
  EXPECT_FALSE(all.IsCompleted());
  app.Step(1, 0.1f);
  ASSERT_TRUE(all.IsFaulted());
  try {
    all.Result();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // "First" means first in the list, not in time: "third fails" was thrown a frame earlier but
    // goes to the log.
    EXPECT_STREQ(e.what(), "second fails");
  }
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "third fails"));
  EXPECT_EQ(app.Log().ErrorCount(), 1);
}

Task<long> FrameWhen(std::function<bool()> condition) {
  co_await WaitUntil(std::move(condition));
  co_return Frame();
}

TEST(WaitUntil, ChecksAtOnceThenOncePerFrame) {
  TestApp app;
  app.Step();
  // A condition that already holds does not suspend the task, so the current frame, 1, is
  // returned.
  auto now = FrameWhen([] { return true; });
  ASSERT_TRUE(now.IsCompleted());
  EXPECT_EQ(now.Result(), 1);

  int checks = 0;
  // The first check happens inside this call, in frame 1, and the others in frames 2, 3 and 4,
  // where the count reaches 4. The fifth step below makes no further check, because the wait has
  // ended.
  auto later = FrameWhen([&checks] { return ++checks == 4; });
  EXPECT_EQ(checks, 1);
  app.Step(5);
  ASSERT_TRUE(later.IsCompleted());
  EXPECT_EQ(later.Result(), 4);
  EXPECT_EQ(checks, 4);
}

TEST(WaitUntil, AnErrorFromTheConditionEndsTheWaitInTheTask) {
  TestApp app;
  int checks = 0;
  auto task = FrameWhen([&checks]() -> bool {
    // The first check runs at once and the second in frame 1, where it throws. The count stays at
    // 2 over the remaining frames, so a condition that failed is not asked again.
    if (++checks == 2) throw std::runtime_error("condition broke");
    return false;
  });
  app.Step(3);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), std::runtime_error);
  EXPECT_EQ(checks, 2);
  // A missing condition is refused by the call itself, outside any task, so the error reaches the
  // caller directly.
  EXPECT_THROW(WaitUntil(nullptr), std::invalid_argument);
}

}  // namespace
