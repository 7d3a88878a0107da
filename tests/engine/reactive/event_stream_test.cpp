// Signal and Stream<T>: order, snapshots under re-entrancy, disposal, the
// exception boundary, Where, copies and moves, and the steady-state cost.
#include "engine/reactive/event_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

using engine::Signal;
using engine::Stream;
using engine::Subscription;

// The handlers that Named makes keep a pointer to their Recorder, so it has to stay in place for
// as long as the stream may emit. Each call logs the name followed by the value, as in "a1".
struct Recorder {
  std::vector<std::string> log;
  auto Named(std::string name) {
    return [this, name](const int& v) { log.push_back(name + std::to_string(v)); };
  }
};

TEST(EventStream, RunsEveryHandlerInSubscriptionOrderInsideEmit) {
  Stream<int> stream;
  Recorder r;
  // The returned subscriptions are dropped here and the handlers still run, so letting go of a
  // Subscription does not unsubscribe; that takes Dispose.
  for (const char* name : {"a", "b", "c"}) stream.Subscribe(r.Named(name));
  stream.Emit(1);
  stream.Emit(2);
  EXPECT_EQ(r.log, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
  EXPECT_EQ(stream.HandlerCount(), 3u);
}

// Emit(1) runs "a", which adds "late" and emits 2 to a, b and late before the outer emission goes
// on to b1. The outer emission keeps to the handlers it started with, so there is no "late1". The
// check for 1 also keeps "late" from being added again by 2 and 3.
TEST(EventStream, HandlerSubscribedDuringEmissionFirstRunsAtTheNextNestedOne) {
  Stream<int> stream;
  Recorder r;
  stream.Subscribe([&](const int& v) {
    r.log.push_back("a" + std::to_string(v));
    if (v == 1) {
      stream.Subscribe(r.Named("late"));
      stream.Emit(2);  // nested: already sees "late"
    }
  });
  stream.Subscribe(r.Named("b"));
  stream.Emit(1);
  stream.Emit(3);
  EXPECT_EQ(r.log, (std::vector<std::string>{"a1", "a2", "b2", "late2", "b1", "a3", "b3", "late3"}));
}

TEST(EventStream, NestedEmissionsRunToCompletionInsideTheHandler) {
  Stream<int> stream;
  Recorder r;
  // Each nested Emit finishes before the outer one reaches "b", so the a lines climb from 0 to 3
  // and the b lines come out backwards, from 3 to 0. The check for v below 3 ends the recursion.
  stream.Subscribe([&](const int& v) {
    r.log.push_back("a" + std::to_string(v));
    if (v < 3) stream.Emit(v + 1);
  });
  stream.Subscribe(r.Named("b"));
  stream.Emit(0);
  EXPECT_EQ(r.log, (std::vector<std::string>{"a0", "a1", "a2", "a3", "b3", "b2", "b1", "b0"}));
}

TEST(EventStream, DisposedDuringEmissionNoLongerRuns) {
  Signal signal;
  std::vector<std::string> log;
  // Both are declared ahead of the handlers because the first lambda captures them by reference.
  // They are assigned before the first Emit, so by then each refers to a real subscription.
  Subscription self, victim;
  self = signal.Subscribe([&] {
    log.push_back("self");
    self.Dispose();    // the running handler itself
    victim.Dispose();  // one still to come in this emission
  });
  victim = signal.Subscribe([&] { log.push_back("victim"); });
  signal.Subscribe([&] { log.push_back("last"); });

  signal.Emit();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "last"}));
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(signal.HandlerCount(), 1u);

  signal.Emit();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "last", "last"}));
}

// Each of the two emissions adds a handler and disposes of it at once. A final count of 1 shows
// that neither leaves an entry behind.
TEST(EventStream, HandlerAddedAndDisposedWithinOneEmissionNeverRuns) {
  Signal signal;
  int lateRuns = 0;
  signal.Subscribe([&] {
    Subscription late = signal.Subscribe([&] { ++lateRuns; });
    late.Dispose();
  });
  signal.Emit();
  signal.Emit();
  EXPECT_EQ(lateRuns, 0);
  EXPECT_EQ(signal.HandlerCount(), 1u);
}

TEST(EventStream, DisposeIsSafeTwiceAndAfterTheStreamIsGone) {
  Subscription kept;
  Subscription none;
  {
    Signal signal;
    kept = signal.Subscribe([] {});
    EXPECT_TRUE(kept.IsActive());
    kept.Dispose();
    kept.Dispose();
    EXPECT_FALSE(kept.IsActive());
    // This second subscription is not disposed of before the signal goes out of scope, so it is
    // the stream's end alone that makes it inactive. `none` covers a Subscription that never
    // belonged to a stream.
    kept = signal.Subscribe([] {});
  }
  EXPECT_FALSE(kept.IsActive());
  kept.Dispose();
  none.Dispose();
  EXPECT_FALSE(none.IsActive());
}

TEST(EventStream, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
  // A std::exception is logged with its what() text; anything else thrown, such as the int here,
  // has no text to show and is logged as unknown.
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"std exception", [] { throw std::runtime_error("boom"); }, "stream handler: boom"},
      {"anything else", [] { throw 42; }, "stream handler: unknown exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh app for each case starts the error count at zero. The two errors are one for each
    // emission, so a handler that throws stays subscribed and is called again.
    test_support::TestApp app;
    Signal signal;
    std::vector<std::string> log;
    signal.Subscribe([&] { log.push_back("before"); });
    signal.Subscribe(c.fail);
    signal.Subscribe([&] { log.push_back("after"); });
    signal.Emit();
    signal.Emit();
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after", "before", "after"}));
    EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, c.logged));
    EXPECT_EQ(app.Log().ErrorCount(), 2);
  }
}

TEST(EventStream, WhereAsksItsPredicateAtEmissionTime) {
  Stream<int> stream;
  bool open = false;
  std::vector<int> seen;
  // The 2 meets a closed gate, the 3 is odd, the 4 passes and the 6 comes after Dispose. The 2 is
  // not kept for later: opening the gate delivers nothing by itself.
  Subscription s = stream.Where([&](const int& v) { return open && v % 2 == 0; }).Subscribe([&](const int& v) {
    seen.push_back(v);
  });
  stream.Emit(2);
  open = true;
  stream.Emit(3);
  stream.Emit(4);
  s.Dispose();
  stream.Emit(6);
  EXPECT_EQ(seen, (std::vector<int>{4}));
  EXPECT_EQ(stream.HandlerCount(), 0u);
}

TEST(EventStream, WhereChainsAndEachPredicateFilters) {
  Stream<int> stream;
  std::vector<int> seen;
  // A value has to pass both predicates: of 0 to 5, the first drops 0 and 1 and the second drops 4
  // and 5.
  stream.Where([](const int& v) { return v > 1; })
      .Where([](const int& v) { return v < 4; })
      .Subscribe([&](const int& v) { seen.push_back(v); });
  for (int v = 0; v < 6; ++v) stream.Emit(v);
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

// A null function pointer counts as empty just as an empty Handler does, and Where refuses its
// predicate before anything subscribes. The final count shows that a refused call adds no handler.
TEST(EventStream, EmptyFunctionsAreRefusedWhereTheyAreHandedOver) {
  Signal signal;
  EXPECT_THROW(signal.Subscribe(Signal::Handler{}), std::invalid_argument);
  EXPECT_THROW(signal.Subscribe(static_cast<void (*)()>(nullptr)), std::invalid_argument);
  EXPECT_THROW(signal.Where(nullptr), std::invalid_argument);
  EXPECT_THROW(signal.AsSource().Subscribe(nullptr), std::invalid_argument);
  EXPECT_EQ(signal.HandlerCount(), 0u);
}

TEST(EventStream, SourceOfAStreamThatIsGoneGivesAnInactiveSubscription) {
  auto signal = std::make_unique<Signal>();
  // The source is made while the signal lives and used after it is gone, so it has to detect that
  // its stream has ended instead of reaching into it.
  auto source = signal->Where([] { return true; });
  signal.reset();
  Subscription s = source.Subscribe([] {});
  EXPECT_FALSE(s.IsActive());
}

TEST(EventStream, CopyStartsWithoutHandlersAndMoveKeepsThem) {
  Signal original;
  int runs = 0;
  Subscription s = original.Subscribe([&] { ++runs; });

  Signal copy(original);
  copy.Emit();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(copy.HandlerCount(), 0u);

  // The subscription follows its handler into the new stream: after the move, s is still active
  // and its Dispose takes the handler out of `moved`.
  Signal moved(std::move(original));
  moved.Emit();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(s.IsActive());
  s.Dispose();
  EXPECT_EQ(moved.HandlerCount(), 0u);
}

TEST(EventStream, StreamDestroyedByItsOwnHandlerStopsTheEmission) {
  auto signal = std::make_unique<Signal>();
  std::vector<std::string> log;
  signal->Subscribe([&] {
    log.push_back("first");
    // This destroys the stream while its Emit is still on the call stack. Emit therefore has to
    // notice the loss before it looks for the next handler.
    signal.reset();
  });
  Subscription second = signal->Subscribe([&] { log.push_back("second"); });
  signal->Emit();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(second.IsActive());
}

// The value 1 gives 1 + 100, 1 + 10 and a first call count of 1; the value 2 gives 102, 12 and 2.
// The count reaching 2 shows that the stored handler itself is called, not a fresh copy of it.
TEST(EventStream, TakesLargeMoveOnlyAndMutableHandlers) {
  Stream<int> stream;
  std::vector<int> seen;
  std::array<int, 32> big{};
  big[31] = 100;
  stream.Subscribe([&seen, big](const int& v) { seen.push_back(v + big[31]); });
  stream.Subscribe([&seen, owned = std::make_unique<int>(10)](const int& v) { seen.push_back(v + *owned); });
  stream.Subscribe([&seen, calls = 0](const int&) mutable { seen.push_back(++calls); });
  for (int i = 0; i < 20; ++i) stream.Subscribe([](const int&) {});  // the list grows and moves its handlers
  stream.Emit(1);
  stream.Emit(2);
  EXPECT_EQ(seen, (std::vector<int>{101, 11, 1, 102, 12, 2}));
}

TEST(EventStream, DisposingOrDestroyingReleasesWhatHandlersCaptured) {
  auto token = std::make_shared<int>(0);
  std::array<char, 64> padding{};  // forces the handler out of the inline storage
  {
    Signal signal;
    Subscription small = signal.Subscribe([token] {});
    signal.Subscribe([token, padding] { static_cast<void>(padding); });
    // The three owners are `token` and the two captures. Dispose lets go of its capture at once,
    // without waiting for the signal to be destroyed, and the end of the scope releases the other.
    EXPECT_EQ(token.use_count(), 3);
    small.Dispose();
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1);
}

TEST(EventStream, SteadyStateEmissionAllocatesNothing) {
  Stream<int> stream;
  int sum = 0;
  bool open = true;
  for (int i = 0; i < 8; ++i) stream.Subscribe([&](const int& v) { sum += v; });
  stream.Where([&](const int&) { return open; }).Subscribe([&](const int& v) { sum += v; });
  // A first emission outside the measured part lets any one-time allocation happen there. It also
  // counts in the sum: nine handlers, the filtered one included, times 101 emissions.
  stream.Emit(1);
  EXPECT_EQ(engine::AllocationsDuring([&] {
              for (int i = 0; i < 100; ++i) stream.Emit(1);
            }),
            0);
  EXPECT_EQ(sum, 9 * 101);
}

}  // namespace
