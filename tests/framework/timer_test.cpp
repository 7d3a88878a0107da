// The timer: when the end callbacks fire, the loop reset and its overshoot,
// the setters that never fire, and a new timer that allocates nothing.
#include "framework/timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

using GameSystem::Timer;

class TimerTest : public ::testing::Test {
 protected:
  // One frame of `seconds`, as the engine's frame time that Tick reads.
  void Tick(Timer& timer, float seconds) {
    // The timer is given no frame time directly, so the clock must be set before the call. The
    // value stays there until the next call overwrites it.
    app.App().GetClock().deltaTime = seconds;
    timer.Tick();
  }

  test_support::TestApp app;
  // Counts firings for the tests whose action only increments it. GoogleTest builds a new fixture
  // for each test, so it starts at 0 every time.
  int fired = 0;
};

struct CrossingCase {
  const char* name;
  float limit;
  float frameTime;
  int ticks;
  std::vector<int> firingTicks;  // 1-based
};

TEST_F(TimerTest, OneShotFiresOnTheTickThatPassesTheLimit) {
  const CrossingCase cases[] = {
      {"equal to the limit is not ended", 10, 1, 15, {11}},
      {"a limit of 0 ends on the first non-zero frame", 0, 0.5f, 3, {1}},
      {"a frame time of 0 never fires", 0, 0, 5, {}},
  };
  // With limit 10 and frames of 1, tick 10 brings the total to exactly 10, which is not past the
  // limit, and tick 11 brings it to 11 and fires. The four later ticks must add no second entry.
  for (const CrossingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> firing;
    int tick = 0;
    // The action records the value of tick at the moment it runs, so tick is captured by reference
    // and has to be declared outside the loop.
    Timer timer(c.limit, false, [&] { firing.push_back(tick); });
    for (tick = 1; tick <= c.ticks; ++tick) Tick(timer, c.frameTime);
    EXPECT_EQ(firing, c.firingTicks);
  }
}

TEST_F(TimerTest, LoopRunsTheActionFirstThenKeepsTheOvershoot) {
  float seenByAction = -1;
  // The action needs the timer's address before the timer exists, so it goes through this pointer,
  // which must be set before the first tick that can fire.
  Timer* self = nullptr;
  Timer timer(1, true, [&] { seenByAction = self->TotalTime(); });
  self = &timer;
  timer.SetTime(0.9f);
  Tick(timer, 0.4f);
  EXPECT_FLOAT_EQ(seenByAction, 1.3f);
  // Subtracting 1 from 1.3 leaves a rounding error that is large relative to 0.3, hence the
  // absolute tolerance.
  EXPECT_NEAR(timer.TotalTime(), 0.3f, 1e-6f);
  EXPECT_FALSE(timer.IsEnd());
}

TEST_F(TimerTest, LoopFiresOnceForADoubleOvershootUntilTheOwnerWindsBack) {
  Timer timer(1, true, [&] { ++fired; });
  Tick(timer, 2.5f);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(timer.TotalTime(), 1.5f);
  EXPECT_TRUE(timer.IsEnd());
  // One reset leaves 2.5 - 1 = 1.5, still past the limit. These ticks raise the total to 2.0
  // without firing or subtracting the limit again.
  for (int i = 0; i < 5; ++i) Tick(timer, 0.1f);
  EXPECT_EQ(fired, 1) << "already ended when each tick began";
  timer.RemoveTime(1.5f);  // 0.5
  Tick(timer, 0.6f);
  EXPECT_EQ(fired, 2);
  EXPECT_NEAR(timer.TotalTime(), 0.1f, 1e-6f);
}

TEST_F(TimerTest, LoopWithoutActionStillResets) {
  Timer timer(2, true);
  for (int i = 0; i < 5; ++i) Tick(timer, 1);
  EXPECT_FLOAT_EQ(timer.TotalTime(), 1.0f);  // 3 -> 1 at the third tick, then 2, then 3 -> 1
}

TEST_F(TimerTest, AddTimePastTheLimitFiresNeitherThenNorOnTheNextTick) {
  Timer timer(5, false, [&] { ++fired; });
  timer.AddTime(6);
  EXPECT_TRUE(timer.IsEnd());
  // The total goes from 6 to 7, but the timer was already past 5 when the tick began, so there is
  // no crossing to fire on.
  Tick(timer, 1);
  EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, OneShotStaysEndedUntilResetThenFiresAtTheNextCrossing) {
  Timer timer(1, false, [&] { ++fired; });
  Tick(timer, 1.5f);
  Tick(timer, 1.5f);
  EXPECT_EQ(fired, 1);
  // The reset replaces the limit and zeroes the total. The next ticks give 1.5, below 2, and then
  // 3.0, which crosses it.
  timer.ResetTimer(2);
  EXPECT_FLOAT_EQ(timer.LimitTime(), 2.0f);
  EXPECT_FLOAT_EQ(timer.TotalTime(), 0.0f);
  Tick(timer, 1.5f);
  EXPECT_EQ(fired, 1);
  Tick(timer, 1.5f);
  EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, ProgressIsNotClampedAndALimitOfZeroDividesByZeroQuietly) {
  Timer timer(4, false);
  Tick(timer, 6);
  EXPECT_FLOAT_EQ(timer.GetProgress(), 1.5f);
  Timer zero(0, false);
  EXPECT_TRUE(std::isnan(zero.GetProgress()));
  Tick(zero, 1);
  EXPECT_TRUE(std::isinf(zero.GetProgress()));
}

TEST_F(TimerTest, ANewTimerWithASmallActionAllocatesNothing) {
  std::optional<Timer> timer;
  const long before = engine::ThreadAllocations();
  timer.emplace(1.0f, true, [this] { ++fired; });  // as a game makes one each time it starts
  EXPECT_EQ(engine::ThreadAllocations() - before, 0);
  Tick(*timer, 1.25f);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(timer->TotalTime(), 0.25f);  // the action first, then the loop reset
  // A copy's loop reset acts on the copy.
  Timer copy = *timer;
  // The copy goes from 0.25 to 1.25, fires and drops back to 0.25. Had its reset reached the
  // original, the copy would stay at 1.25 and the original would fall to -0.75. The copied action
  // still captures this fixture, so the same counter rises.
  Tick(copy, 1.0f);
  EXPECT_EQ(fired, 2);
  EXPECT_FLOAT_EQ(copy.TotalTime(), 0.25f);
  EXPECT_FLOAT_EQ(timer->TotalTime(), 0.25f);
}

// A timer without an action is made by leaving the argument out, as the loop test above does.
// Passing an empty one throws.
TEST_F(TimerTest, EmptyActionIsRefused) { EXPECT_THROW(Timer(1, false, nullptr), std::invalid_argument); }

}  // namespace
