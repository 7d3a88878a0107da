// Delay: handlers run after the given game time, with the emitted values,
// and not at all once their subscription or the stream's owner is gone.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/scene.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "engine/reactive/event_stream.h"
#include "tests/support/test_app.h"

namespace {

using engine::Signal;
using engine::Stream;
using engine::Subscription;

// A component that owns a signal, so a test can destroy the owner while a delayed call is pending.
class Emitter : public engine::Component {
 public:
  Signal Fired;
};

// Delays count game time, which moves only when a test steps `app`. No test waits for real time.
class DelayTest : public ::testing::Test {
 protected:
  test_support::TestApp app;
};

// A step is a sixtieth of a second, so 0.5 s is 30 frames. The 7 is due at frame 30 and is still
// missing after 10 + 19 = 29. The 8 is emitted at frame 10 and is due at frame 40, so each
// emission keeps its own due time and value.
TEST_F(DelayTest, RunsAfterTheGivenGameTimeWithTheEmittedValues) {
  Stream<int> stream;
  std::vector<int> seen;
  stream.Delay(0.5f).Subscribe([&](const int& v) { seen.push_back(v); });
  stream.Emit(7);
  app.Step(10);
  stream.Emit(8);  // due 10 frames after the first
  app.Step(19);
  EXPECT_TRUE(seen.empty());
  app.Step(1);
  EXPECT_EQ(seen, (std::vector<int>{7}));
  app.Step(9);
  EXPECT_EQ(seen, (std::vector<int>{7}));
  app.Step(1);
  EXPECT_EQ(seen, (std::vector<int>{7, 8}));
}

// Even a delay of zero never runs the handler inside Emit, so callers can rely on it running
// later.
TEST_F(DelayTest, ZeroDelayWaitsForTheNextFrame) {
  Signal signal;
  int runs = 0;
  signal.Delay(0).Subscribe([&] { ++runs; });
  signal.Emit();
  EXPECT_EQ(runs, 0);
  app.Step();
  EXPECT_EQ(runs, 1);
}

TEST_F(DelayTest, DisposingCancelsWhatIsStillPending) {
  Signal signal;
  int runs = 0;
  Subscription s = signal.Delay(0.25f).Subscribe([&] { ++runs; });
  signal.Emit();
  // Five frames are about 0.08 s, well short of the 0.25 s delay, so the call is still pending
  // when it is disposed.
  app.Step(5);
  s.Dispose();
  app.StepSeconds(1);
  EXPECT_EQ(runs, 0);
}

TEST_F(DelayTest, DoesNotRunOnceTheStreamsOwnerIsDestroyed) {
  auto& scene = app.Load([](engine::Scene& s) { s.CreateObject("emitter").AddComponent<Emitter>(); });
  Emitter* emitter = scene.FindObjectOfType<Emitter>();
  ASSERT_NE(emitter, nullptr);
  int runs = 0;
  emitter->Fired.Delay(0.5f).Subscribe([&] { ++runs; });
  emitter->Fired.Emit();
  // The owner goes after the emission but before the call is due, and the second stepped below
  // would be long enough to deliver it.
  engine::Destroy(emitter->GetGameObject());
  app.StepSeconds(1);
  EXPECT_EQ(runs, 0);
}

TEST_F(DelayTest, WhereBeforeDelayFiltersAtEmissionTime) {
  Signal signal;
  bool open = true;
  int runs = 0;
  signal.Where([&] { return open; }).Delay(0.1f).Subscribe([&] { ++runs; });
  signal.Emit();  // passes now, delivered later even though the gate closes
  open = false;
  signal.Emit();  // filtered out
  app.StepSeconds(0.5f);
  EXPECT_EQ(runs, 1);
}

TEST_F(DelayTest, AHandlerMayDisposeOfItsOwnSubscriptionWhileItRuns) {
  Signal signal;
  int runs = 0;
  Subscription s;
  s = signal.Delay(0.1f).Subscribe([&] {
    ++runs;
    s.Dispose();
    ++runs;  // still running, though its subscription is gone
  });
  signal.Emit();
  signal.Emit();
  app.StepSeconds(0.5f);
  EXPECT_EQ(runs, 2);  // the second call was pending when the first disposed
}

TEST_F(DelayTest, EachCallRunsTheSubscribedHandlerItselfWithWhatItKeeps) {
  Signal signal;
  std::vector<int> seen;
  signal.Delay(0.1f).Subscribe([&seen, calls = 0]() mutable { seen.push_back(++calls); });
  signal.Emit();
  app.StepSeconds(0.5f);
  signal.Emit();
  app.StepSeconds(0.5f);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// A signal's pending call holds only its subscription's address: scheduling
// and running it take nothing from the heap, the first time too (a level's
// delayed restart).
TEST_F(DelayTest, ADelayedSignalIsScheduledAndRunWithoutTheHeap) {
  Signal signal;
  int runs = 0;
  signal.Delay(0.25f).Subscribe([&runs] { ++runs; });
  app.Step();
  const long allocations = engine::AllocationsDuring([&] {
    signal.Emit();
    app.StepSeconds(0.5f);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(allocations, 0);
}

// A delayed handler runs outside Emit, so it needs the same catch and log prefix there as a direct
// one.
TEST_F(DelayTest, ThrowingDelayedHandlerIsLoggedAsAStreamHandler) {
  Signal signal;
  signal.Delay(0).Subscribe([] { throw std::runtime_error("late failure"); });
  signal.Emit();
  app.Step();
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "stream handler: late failure"));
}

// NaN compares false with everything, so a plain "less than zero" check would let it through. The
// error comes from Delay itself, before anything subscribes.
TEST_F(DelayTest, RefusesANegativeOrNonFiniteDelay) {
  Signal signal;
  for (float bad : {-0.1f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(signal.Delay(bad), std::invalid_argument);
  }
}

}  // namespace
