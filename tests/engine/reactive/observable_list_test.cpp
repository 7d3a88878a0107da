// ObservableList: the add, remove and reset events, what handlers see,
// re-entrant changes, bad indices, copies and room made ahead.
#include "engine/reactive/observable_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/allocation_counter/allocation_counter.h"

namespace {

using engine::ListItemEvent;
using engine::ObservableList;

// Writes all three kinds of event into one list of lines, so a test can check their order across
// kinds as well as their contents. The handlers keep a pointer to this object, so it must not move
// while the list may still emit.
struct ListLog {
  std::vector<std::string> lines;
  void Watch(ObservableList<std::string>& list) {
    list.OnAdd().Subscribe([this](const ListItemEvent<std::string>& e) {
      lines.push_back("add " + std::to_string(e.Index) + ":" + e.Value);
    });
    list.OnRemove().Subscribe([this](const ListItemEvent<std::string>& e) {
      lines.push_back("remove " + std::to_string(e.Index) + ":" + e.Value);
    });
    list.OnReset().Subscribe([this] { lines.push_back("reset"); });
  }
};

// Copies the items into a vector, so that a test can compare the whole contents in one check.
std::vector<std::string> Items(const ObservableList<std::string>& list) { return {list.begin(), list.end()}; }

TEST(ObservableList, ChangesEmitTheirEventWithIndexAndItem) {
  ObservableList<std::string> list;
  ListLog log;
  log.Watch(list);
  for (const char* item : {"a", "b", "c", "d"}) list.Add(item);
  EXPECT_TRUE(list.Remove("b"));
  // Removing "b" has moved the later items down to a, c, d, so index 2 is now "d".
  list.RemoveAt(2);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "c"}));
  list.Clear();
  // Clearing a list that is already empty still emits a reset, hence the two at the end of the
  // log. Clear emits no remove event for the items it drops.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"add 0:a", "add 1:b", "add 2:c", "add 3:d", "remove 1:b", "remove 2:d",
                                                 "reset", "reset"}));
}

TEST(ObservableList, RemoveTakesTheFirstEqualItemAndReportsAMissingOne) {
  ObservableList<int> list;
  std::vector<int> removedAt;
  list.OnRemove().Subscribe([&](const ListItemEvent<int>& e) { removedAt.push_back(e.Index); });
  for (int v : {1, 2, 1}) list.Add(v);
  // Of 1, 2, 1 this takes the item at index 0 and leaves 2, 1, which is why 1 is then found at
  // index 1. The missing 5 gives false and no event.
  EXPECT_TRUE(list.Remove(1));
  EXPECT_FALSE(list.Remove(5));
  EXPECT_EQ(removedAt, (std::vector<int>{0}));
  EXPECT_EQ(list.IndexOf(1), 1);
  EXPECT_EQ(list.IndexOf(5), -1);
  EXPECT_TRUE(list.Contains(2));
  EXPECT_EQ(list[0], 2);
}

TEST(ObservableList, BadIndicesThrowNamingTheIndex) {
  ObservableList<int> list;
  list.Add(10);
  list.Add(20);
  int removes = 0;
  list.OnRemove().Subscribe([&](const ListItemEvent<int>&) { ++removes; });
  // These are the nearest bad indices on either side: with two items the valid ones are 0 and 1.
  // The index is checked before anything changes, so the count stays at 2 and no remove event goes
  // out.
  for (int bad : {-1, 2}) {
    SCOPED_TRACE(bad);
    const std::string expected = "index " + std::to_string(bad) + " is out of range (count 2)";
    try {
      list.RemoveAt(bad);
      ADD_FAILURE() << "RemoveAt did not throw";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
    EXPECT_THROW(static_cast<void>(list[bad]), std::out_of_range);
  }
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(removes, 0);
}

// The chain of the connect game: removing the last piece drops the whole
// chain from inside the remove handlers, and the handler after it, whose
// filter reads the list, sees it empty.
TEST(ObservableList, HandlersSeeTheListAfterTheChangeAndMayChangeItAgain) {
  ObservableList<std::string> chain;
  std::vector<std::string> log;
  // Removing "4" leaves one item, so only the second handler's filter passes and it logs "select
  // 3". Removing "3" empties the list: the first handler logs, then clears it, which emits the
  // reset from inside the remove event. The second filter then reads a count of 0, which keeps its
  // handler from asking for index -1.
  chain.OnRemove()
      .Where([&](const ListItemEvent<std::string>&) { return chain.Count() == 0; })
      .Subscribe([&](const ListItemEvent<std::string>& e) {
        // The event still gives the removed item's value, although the item has already left the
        // list.
        log.push_back("released after " + e.Value);
        chain.Clear();
      });
  chain.OnRemove()
      .Where([&](const ListItemEvent<std::string>&) { return chain.Count() > 0; })
      .Subscribe([&](const ListItemEvent<std::string>&) { log.push_back("select " + chain[chain.Count() - 1]); });
  chain.OnReset().Subscribe([&] { log.push_back("reset"); });

  chain.Add("3");
  chain.Add("4");
  chain.Remove("4");
  chain.Remove("3");
  EXPECT_EQ(log, (std::vector<std::string>{"select 3", "released after 3", "reset"}));
}

// The first handler takes the item out again before the second one runs, yet the second still
// reads "gone" from the event. The event's value therefore must not refer to the item's place in
// the list.
TEST(ObservableList, AddHandlerRemovingTheItemLeavesALaterHandlerAValidEvent) {
  ObservableList<std::string> list;
  std::vector<std::string> log;
  list.OnAdd().Subscribe([&](const ListItemEvent<std::string>& e) { list.RemoveAt(e.Index); });
  list.OnAdd().Subscribe([&](const ListItemEvent<std::string>& e) { log.push_back(e.Value); });
  list.Add("gone");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
}

// Adding to the copy reaches no handler of the original and leaves the original's single item
// alone. The two share neither subscribers nor items.
TEST(ObservableList, CopyHoldsTheItemsWithoutTheSubscribers) {
  ObservableList<int> original;
  original.Add(1);
  int adds = 0;
  original.OnAdd().Subscribe([&](const ListItemEvent<int>&) { ++adds; });
  ObservableList<int> copy(original);
  copy.Add(2);
  EXPECT_EQ(adds, 0);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(original.Count(), 1);
}

TEST(ObservableList, AddingUpToTheReservedCountAllocatesNothing) {
  ObservableList<int> chain;
  int added = 0;
  chain.OnAdd().Subscribe([&](const ListItemEvent<int>&) { ++added; });
  // Room is made and the handler subscribed before the measured part, so that covers only the 75
  // calls to Add and the events they emit. Without the reserve, the growing list would have to
  // allocate there.
  chain.Reserve(75);
  EXPECT_EQ(engine::AllocationsDuring([&] {
              for (int i = 0; i < 75; ++i) chain.Add(i);
            }),
            0);
  EXPECT_EQ(added, 75);
  chain.Clear();
  // A negative count is accepted without an error and leaves the list as it is.
  chain.Reserve(-1);  // nothing to make room for
  EXPECT_EQ(chain.Count(), 0);
}

}  // namespace
