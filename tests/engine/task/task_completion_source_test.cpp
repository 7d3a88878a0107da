// Completion sources: tasks completed from outside any coroutine.
#include "engine/task/task_completion_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "tests/engine/task/task_test_support.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using task_test::Frame;
using test_support::TestApp;

// The result is the frame in which the awaiter went on, so a test can tell when it was resumed.
// The answer goes out through a reference, which must outlive the task.
template <class T>
Task<long> FrameOfAnswer(Task<T> answer, T& out) {
  out = co_await answer;
  co_return Frame();
}

// Answers a request from its Update, as a button press would.
struct Answerer : engine::Component {
  TaskCompletionSource<std::string>* source = nullptr;
  void Update() override {
    // True in one frame only, which matters because a second SetResult would throw.
    if (engine::Time::FrameCount() == 2) source->SetResult("yes");
  }
};

TEST(TaskCompletionSource, ResumesTheAwaiterInTheSameFramesScheduledWork) {
  TestApp app;
  TaskCompletionSource<std::string> source;
  app.Load([&source](engine::Scene& s) { s.CreateObject("A").AddComponent<Answerer>().source = &source; });
  std::string answer;
  auto task = FrameOfAnswer(source.GetTask(), answer);
  app.Step();
  EXPECT_FALSE(task.IsCompleted());
  app.Step();
  ASSERT_TRUE(task.IsCompleted());
  // Frame 2 is the one whose Update set the answer, so the awaiter ran later in that same step.
  EXPECT_EQ(task.Result(), 2);
  EXPECT_EQ(answer, "yes");
}

TEST(TaskCompletionSource, CompletesOnceAndNeverInsideTheSettingCall) {
  TestApp app;
  TaskCompletionSource<int> source;
  int answer = 0;
  auto task = FrameOfAnswer(source.GetTask(), answer);
  EXPECT_TRUE(source.TrySetResult(1));
  EXPECT_TRUE(source.IsCompleted());
  // Setting the result only marks the source as completed; the awaiter waits for the next Step.
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(source.TrySetResult(2));
  EXPECT_THROW(source.SetResult(3), std::logic_error);
  EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
  app.Step();
  EXPECT_EQ(answer, 1);
  // The source hands out its task once, and FrameOfAnswer already has it.
  EXPECT_THROW(static_cast<void>(source.GetTask()), std::logic_error);
}

TEST(TaskCompletionSource, ASourceSetBeforeItsTaskIsTakenGivesAnEndedTask) {
  TestApp app;
  TaskCompletionSource<void> source;
  source.SetResult();
  auto task = source.GetTask();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_NO_THROW(task.Result());
}

// Turns the error into a value, so the tests can compare its text after the task has ended.
Task<std::string> ErrorOf(Task<int> task) {
  try {
    co_await task;
  } catch (const std::exception& e) {
    co_return e.what();
  }
  co_return "no error";
}

TEST(TaskCompletionSource, AnErrorOrAnAbandonedSourceReachesTheAwaiter) {
  TestApp app;
  TaskCompletionSource<int> failing;
  auto failed = ErrorOf(failing.GetTask());
  failing.SetException(std::make_exception_ptr(std::runtime_error("refused")));
  // The source is already completed here, yet the complaint is about the null pointer: the
  // argument is checked first.
  EXPECT_THROW(failing.SetException(nullptr), std::invalid_argument);

  auto abandoned = std::make_unique<TaskCompletionSource<int>>();
  auto orphan = ErrorOf(abandoned->GetTask());
  // Destroying the source must end the waiting task with an error, or its awaiter would never go
  // on.
  abandoned.reset();
  app.Step();
  ASSERT_TRUE(failed.IsCompleted());
  EXPECT_EQ(failed.Result(), "refused");
  ASSERT_TRUE(orphan.IsCompleted());
  EXPECT_NE(orphan.Result().find("destroyed before it completed"), std::string::npos);
  // ErrorOf caught both errors, so none is left to be logged.
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST(TaskCompletionSource, ItsTaskCanBeDroppedBeforeTheAnswer) {
  TestApp app;
  TaskCompletionSource<int> source;
  { auto dropped = source.GetTask(); }
  source.SetResult(1);
  app.Step();
  // With its awaiter gone, the result must leave no work queued.
  EXPECT_EQ(app.App().GetScheduler().PendingCount(), 0u);
}

}  // namespace
