// ObservableValue: first delivery, change-only emission, re-entrant sets,
// the exception boundary, sources, copies, handles as values.
#include "engine/reactive/observable_value.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

using engine::ObservableValue;
using engine::Subscription;

// Subscribe hands over the current 5 at once, while SubscribeChanges waits for the first change.
// Each new value is compared with the current one only, so the second 6 and the second 5 in a row
// are dropped, but going back to 5 after 6 counts as a change.
TEST(ObservableValue, SubscribeDeliversTheCurrentValueAtOnceThenEveryChange) {
  ObservableValue<int> score(5);
  std::vector<int> all, changes;
  score.Subscribe([&](const int& v) { all.push_back(v); });
  score.SubscribeChanges([&](const int& v) { changes.push_back(v); });
  EXPECT_EQ(all, (std::vector<int>{5}));
  EXPECT_TRUE(changes.empty());

  for (int v : {6, 6, 5, 5, 0}) score.SetValue(v);
  EXPECT_EQ(all, (std::vector<int>{5, 6, 5, 0}));
  EXPECT_EQ(changes, (std::vector<int>{6, 5, 0}));
  EXPECT_EQ(score.Value(), 0);
}

// The int is 0 and not left uninitialised, so a counter can be read before anyone sets it.
TEST(ObservableValue, DefaultHoldsTheTypesDefault) {
  ObservableValue<int> count;
  ObservableValue<std::string> name;
  EXPECT_EQ(count.Value(), 0);
  EXPECT_EQ(name.Value(), "");
}

// The range handler of the connect game: reaching the limit resets the count
// from inside the count's own handler.
TEST(ObservableValue, ValueSetInsideAHandlerSupersedesTheEmissionItInterrupted) {
  ObservableValue<int> deleteCount;
  std::vector<int> early, late;
  int widened = 0;
  // The order of subscription matters. 15 reaches `early` first, then the middle handler, whose
  // SetValue(0) runs a full emission of 0 through all three handlers. Back in the outer emission
  // the 15 is outdated, so the third handler is skipped. The 14 is below the limit and reaches
  // everyone.
  deleteCount.SubscribeChanges([&](const int& v) { early.push_back(v); });
  deleteCount.SubscribeChanges([&](const int& v) {
    if (v >= 15) {
      ++widened;
      deleteCount.SetValue(0);
    }
  });
  deleteCount.SubscribeChanges([&](const int& v) { late.push_back(v); });

  deleteCount.SetValue(14);
  deleteCount.SetValue(15);
  EXPECT_EQ(deleteCount.Value(), 0);
  EXPECT_EQ(widened, 1);
  EXPECT_EQ(early, (std::vector<int>{14, 15, 0}));  // ran before the reset, then saw it
  EXPECT_EQ(late, (std::vector<int>{14, 0}));       // never handed the outdated 15
}

TEST(ObservableValue, HandlerKeepsTheValueItWasGivenWhileItSetsAnother) {
  ObservableValue<int> value;
  std::vector<std::string> log;
  value.SubscribeChanges([&](const int& v) {
    // Setting 1 leads to 2 and then 3 before any line is logged, so the lines come out as the
    // calls return, the newest first. Here v is a reference and still reads 1 after the holder has
    // moved on to 3, so it must not refer to the stored value that SetValue overwrites.
    if (v < 3) value.SetValue(v + 1);
    log.push_back("got " + std::to_string(v));
  });
  value.SetValue(1);
  EXPECT_EQ(log, (std::vector<std::string>{"got 3", "got 2", "got 1"}));
  EXPECT_EQ(value.Value(), 3);
}

TEST(ObservableValue, SettingTheValueDuringTheFirstDeliveryReachesTheNewSubscriberToo) {
  ObservableValue<int> value(1);
  std::vector<int> seen;
  // The handler is given 1 and sets 2 before Subscribe has returned. It sees that 2 only if it
  // already receives changes while its first delivery runs.
  value.Subscribe([&](const int& v) {
    seen.push_back(v);
    if (v == 1) value.SetValue(2);
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(ObservableValue, ThrowingHandlerIsLoggedAndTheOthersStillGetTheValue) {
  test_support::TestApp app;
  ObservableValue<int> value;
  std::vector<int> seen;
  // It throws only for 3, so its first delivery, of 0, goes through. The exception is logged and
  // does not leave SetValue, and the new value stays set.
  value.Subscribe([](const int& v) {
    if (v == 3) throw std::runtime_error("bad three");
  });
  value.Subscribe([&](const int& v) { seen.push_back(v); });
  value.SetValue(3);
  EXPECT_EQ(seen, (std::vector<int>{0, 3}));
  EXPECT_EQ(value.Value(), 3);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "stream handler: bad three"));
}

TEST(ObservableValue, DisposedSubscriberGetsNoMoreChanges) {
  ObservableValue<int> value;
  std::vector<int> seen;
  // The 0 in the result is the first delivery, made by Subscribe itself; the 2 comes after Dispose
  // and is not seen.
  Subscription s = value.Subscribe([&](const int& v) { seen.push_back(v); });
  value.SetValue(1);
  s.Dispose();
  value.SetValue(2);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(value.HandlerCount(), 0u);
}

TEST(ObservableValue, WhereFiltersTheFirstDeliveryAndTheChangesAtDeliveryTime) {
  ObservableValue<int> highScore(4500);
  int score = 0;
  std::vector<int> saved;
  // The filter applies to the first delivery too: 4500 is dropped because the score is still 0.
  // Dropped values are not delivered later, so the score has to be set before the high score for
  // 6000 to be saved.
  highScore.Where([&](const int&) { return score != 0; }).Subscribe([&](const int& v) { saved.push_back(v); });
  highScore.SetValue(5000);  // score still 0: not saved
  score = 6000;
  highScore.SetValue(6000);
  EXPECT_EQ(saved, (std::vector<int>{6000}));
}

TEST(ObservableValue, ChangesSourceSkipsTheCurrentValue) {
  ObservableValue<int> value(9);
  std::vector<int> seen;
  // The current 9 would pass the filter, so its absence from the result shows that Changes does
  // not deliver it. The change to 0 is emitted but filtered out.
  value.Changes().Where([](const int& v) { return v > 0; }).Subscribe([&](const int& v) { seen.push_back(v); });
  value.SetValue(0);
  value.SetValue(4);
  EXPECT_EQ(seen, (std::vector<int>{4}));
}

// The copy starts from the same 3 but is a separate holder: setting it to 4 runs no handler of the
// original and leaves the original's value alone.
TEST(ObservableValue, CopyHoldsTheValueWithoutTheSubscribers) {
  ObservableValue<int> original(3);
  int runs = 0;
  original.SubscribeChanges([&](const int&) { ++runs; });
  ObservableValue<int> copy(original);
  EXPECT_EQ(copy.Value(), 3);
  copy.SetValue(4);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(original.Value(), 3);
}

TEST(ObservableValue, HolderDestroyedByItsHandlerStopsTheEmission) {
  auto value = std::make_unique<ObservableValue<int>>();
  std::vector<int> seen;
  value->SubscribeChanges([&](const int& v) {
    seen.push_back(v);
    // This destroys the holder while its SetValue is still running. The second handler would add
    // -1, so a lone 1 in the result shows that the emission ended there.
    value.reset();
  });
  value->SubscribeChanges([&](const int& v) { seen.push_back(-v); });
  value->SetValue(1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(ObservableValue, SettingAnIntAllocatesNothing) {
  ObservableValue<int> value;
  int sum = 0;
  for (int i = 0; i < 4; ++i) value.SubscribeChanges([&](const int& v) { sum += v; });
  EXPECT_EQ(engine::AllocationsDuring([&] {
              // The holder starts at 0, so beginning at 1 makes each of the 100 calls a real
              // change. Each of the four handlers adds up 1 to 100, which is 5050.
              for (int i = 1; i <= 100; ++i) value.SetValue(i);
            }),
            0);
  EXPECT_EQ(sum, 4 * 5050);
}

class Piece : public engine::Component {};

// The chain's open end: a handle to a piece, or none. A destroyed piece reads as none.
TEST(ObservableValue, HoldsHandlesToComponents) {
  test_support::TestApp app;
  auto& scene = app.Load([](engine::Scene& s) {
    s.CreateObject("a").AddComponent<Piece>();
    s.CreateObject("b").AddComponent<Piece>();
  });
  Piece* a = scene.Find("a")->GetComponent<Piece>();
  Piece* b = scene.Find("b")->GetComponent<Piece>();
  ObservableValue<engine::Handle<Piece>> selected;
  std::vector<Piece*> seen;
  // The raw pointers are kept only to be compared at the end and are not followed, because b is
  // destroyed before then.
  selected.SubscribeChanges([&](const engine::Handle<Piece>& p) { seen.push_back(p.Get()); });

  selected.SetValue(a);
  selected.SetValue(a);
  selected.SetValue(b);
  // Destroying the piece emits nothing by itself: the handle merely starts to read as none.
  // Setting null after that is no change either, so no null appears among the values seen, and the
  // next entry after b is a.
  engine::Destroy(b->GetGameObject());
  app.Step();
  EXPECT_FALSE(selected.Value());
  selected.SetValue(nullptr);  // already none: a destroyed piece equals none
  selected.SetValue(a);
  EXPECT_EQ(seen, (std::vector<Piece*>{a, b, a}));
}

}  // namespace
