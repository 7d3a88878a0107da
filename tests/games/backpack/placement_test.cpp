// The placement model: bags inside the grid and never on another bag, items
// only on bag cells (across several bags too) and never on another item, and
// the calls that record without checking. Each table row builds a fresh
// model from a list of placements and checks which of them were accepted.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "games/backpack/backpack_manager.h"
#include "tests/games/backpack/backpack_test_support.h"

namespace {

using backpack_test::Shape;
using engine::Vector2Int;

// Shapes the tables name.
struct Shapes {
  Bag cell = Shape<Bag>({"#"});
  Bag square = Shape<Bag>({"##", "##"});
  Bag bar = Shape<Bag>({"###"});
  Bag offsetBag = Shape<Bag>({"...", ".##"});  // body at (1, 1) and (2, 1) of its map
  Item dot = Shape<Item>({"#"});
  Item pair = Shape<Item>({"##"});
  Item tall = Shape<Item>({"#", "#"});
  Item none = Shape<Item>({"s."});
};

// `at` is where cell (0, 0) of the shape's map goes, not its first body cell: OffsetBag at (-1,
// -1) covers (0, 0) and (1, 0) of the grid.
struct Placement {
  enum Kind { CellBag, SquareBag, BarBag, OffsetBag, Dot, Pair, Tall, NoBody } kind;
  Vector2Int at;
  bool accepted;
};

// Clones the prototype for `kind` and hands out a raw pointer to it. The model keys its records by
// that pointer, so `owned` has to last as long as those records are used; growing the vector moves
// the shared pointers, not the shapes they own.
BackpackObject* Fresh(Placement::Kind kind, std::vector<std::shared_ptr<BackpackObject>>& owned) {
  static const Shapes shapes;
  const BackpackObject* source = nullptr;
  switch (kind) {
    case Placement::CellBag: source = &shapes.cell; break;
    case Placement::SquareBag: source = &shapes.square; break;
    case Placement::BarBag: source = &shapes.bar; break;
    case Placement::OffsetBag: source = &shapes.offsetBag; break;
    case Placement::Dot: source = &shapes.dot; break;
    case Placement::Pair: source = &shapes.pair; break;
    case Placement::Tall: source = &shapes.tall; break;
    case Placement::NoBody: source = &shapes.none; break;
  }
  // Every placement is a copy of its own, as the board places them.
  owned.push_back(source->Clone());
  return owned.back().get();
}

// Placements run in order on one model, so an entry's expected result depends on the accepted ones
// before it in its row.
struct PlacementCase {
  const char* name;
  std::vector<Placement> placements;
};

TEST(BackPackManager, SetupSizesTheGridAndStartsEmpty) {
  BackPackManager model;
  Bag bag = Shape<Bag>({"#"});
  // An entry put in by hand, past any check, so that the empty map below shows Setup clearing old
  // records.
  model.PressedBags[&bag] = {0, 0};
  model.Setup();
  EXPECT_EQ(model.Size, (Vector2Int{10, 7}));
  EXPECT_TRUE(model.PressedBags.empty());
  EXPECT_TRUE(model.PressedItems.empty());
}

TEST(BackPackManager, AcceptsAndRejectsByTheRules) {
  using P = Placement;
  // On the 10 x 7 grid the last column is 9 and the last row 6: a bar at (8, 0) would need column
  // 10, while at (7, 0) it ends on 9. In the row with two items on a square bag, the tall item at
  // (1, 0) meets the pair on (1, 0); the one at (0, 1) meets no item but would reach (0, 2), past
  // the bag's two rows.
  const PlacementCase cases[] = {
      {"a cell bag at the corners of the grid and just outside them",
       {{P::CellBag, {0, 0}, true},
        {P::CellBag, {9, 6}, true},
        {P::CellBag, {10, 6}, false},
        {P::CellBag, {9, 7}, false},
        {P::CellBag, {-1, 0}, false},
        {P::CellBag, {0, -1}, false}}},
      {"a bag partly outside the grid", {{P::BarBag, {8, 0}, false}, {P::BarBag, {7, 0}, true}}},
      {"a bag on another bag, and one beside it",
       {{P::SquareBag, {0, 0}, true}, {P::CellBag, {1, 1}, false}, {P::CellBag, {2, 0}, true}}},
      {"the empty cells of a map take no room: its body starts one column in",
       {{P::OffsetBag, {-1, -1}, true}, {P::CellBag, {0, 0}, false}, {P::CellBag, {2, 0}, true}}},
      {"no bags: every item is rejected",
       {{P::Dot, {0, 0}, false}, {P::Pair, {4, 3}, false}, {P::Tall, {9, 5}, false}}},
      {"an item half on a bag, half on bare cells", {{P::CellBag, {0, 0}, true}, {P::Pair, {0, 0}, false}}},
      {"an item across two adjacent bags",
       {{P::CellBag, {0, 0}, true}, {P::CellBag, {1, 0}, true}, {P::Pair, {0, 0}, true}}},
      {"an item across two bags that are not adjacent",
       {{P::CellBag, {0, 0}, true}, {P::CellBag, {0, 2}, true}, {P::Tall, {0, 0}, false}}},
      {"two items on one bag sharing a cell, then one beside them",
       {{P::SquareBag, {0, 0}, true},
        {P::Pair, {0, 0}, true},
        {P::Tall, {1, 0}, false},
        {P::Tall, {0, 1}, false},
        {P::Pair, {0, 1}, true}}},
      {"an item named before the bag under it, then again after it",
       {{P::Dot, {3, 3}, false}, {P::CellBag, {3, 3}, true}, {P::Dot, {3, 3}, true}}},
      {"an item on a bag and outside the grid", {{P::CellBag, {9, 6}, true}, {P::Pair, {9, 6}, false}}},
      {"bags ignore items: a bag may go where an item lies",
       {{P::CellBag, {5, 5}, true}, {P::Dot, {5, 5}, true}, {P::CellBag, {5, 4}, true}}},
      {"a shape without body cells covers nothing and is accepted anywhere",
       {{P::NoBody, {0, 0}, true}, {P::NoBody, {20, 20}, true}}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    BackPackManager model;
    model.Setup();
    std::vector<std::shared_ptr<BackpackObject>> owned;
    std::size_t bags = 0, items = 0;
    for (std::size_t i = 0; i < c.placements.size(); ++i) {
      const Placement& p = c.placements[i];
      BackpackObject* shape = Fresh(p.kind, owned);
      // Full copies, not references, taken before the call, so a rejection can be compared with
      // the exact state it started from.
      const auto bagsBefore = model.PressedBags;
      const auto itemsBefore = model.PressedItems;
      BackpackObject* placed = model.AddObject(shape, p.at);
      EXPECT_EQ(placed != nullptr, p.accepted) << "placement " << i;
      if (placed) {
        EXPECT_EQ(placed, shape);
        // The kind decides which of the two maps holds the record, and the casts to Bag and Item
        // below rely on this test.
        const bool isBag = dynamic_cast<Bag*>(shape) != nullptr;
        bags += isBag;
        items += !isBag;
        if (isBag) EXPECT_EQ(model.PressedBags.at(static_cast<Bag*>(shape)), p.at);
        else EXPECT_EQ(model.PressedItems.at(static_cast<Item*>(shape)), p.at);
      } else {
        EXPECT_EQ(model.PressedBags, bagsBefore) << "a rejection changed the bags";
        EXPECT_EQ(model.PressedItems, itemsBefore) << "a rejection changed the items";
      }
    }
    // The position checks above look up one shape at a time; the totals also catch an extra
    // record, such as an item entered among the bags as well.
    EXPECT_EQ(model.PressedBags.size(), bags);
    EXPECT_EQ(model.PressedItems.size(), items);
  }
}

TEST(BackPackManager, TwoCopiesOfOneShapeAreTwoKeys) {
  BackPackManager model;
  model.Setup();
  const Bag asset = Shape<Bag>({"#"});
  // The copies have equal fields, so only their addresses tell them apart. They go on neighbouring
  // cells because a second bag on (0, 0) would be refused for overlap.
  Bag a = asset, b = asset;
  EXPECT_EQ(model.AddObject(&a, {0, 0}), &a);
  EXPECT_EQ(model.AddObject(&b, {1, 0}), &b);
  EXPECT_EQ(model.PressedBags.size(), 2u);
}

TEST(BackPackManager, NullAndPlainShapesAreNeverPlaced) {
  BackPackManager model;
  model.Setup();
  // It has a body cell but is neither a Bag nor an Item, so there is no map to record it in.
  BackpackObject plain = Shape<BackpackObject>({"#"});
  EXPECT_EQ(model.AddObject(nullptr, {0, 0}), nullptr);
  EXPECT_EQ(model.AddObject(&plain, {0, 0}), nullptr);
  model.RemoveObject(nullptr);
  model.RemoveObject(&plain);
  model.MoveObject(nullptr, {1, 1});
  model.MoveObject(&plain, {1, 1});
  EXPECT_TRUE(model.PressedBags.empty());
  EXPECT_TRUE(model.PressedItems.empty());
}

TEST(BackPackManager, RemovingABagLeavesItsItemsRecordedAndItsCellsBare) {
  BackPackManager model;
  model.Setup();
  Bag bag = Shape<Bag>({"##"});
  Item dot = Shape<Item>({"#"}), other = Shape<Item>({"#"}), stranger = Shape<Item>({"#"});
  ASSERT_TRUE(model.AddObject(&bag, {2, 2}));
  ASSERT_TRUE(model.AddObject(&dot, {2, 2}));
  model.RemoveObject(&stranger);  // never recorded: nothing changes
  model.RemoveObject(&bag);
  EXPECT_TRUE(model.PressedBags.empty());
  ASSERT_EQ(model.PressedItems.size(), 1u);
  EXPECT_EQ(model.PressedItems.at(&dot), (Vector2Int{2, 2}));
  // The dot lies on (2, 2), so (3, 2), the second cell of the removed bag, holds no item: the
  // refusal can only come from the missing bag.
  EXPECT_EQ(model.AddObject(&other, {3, 2}), nullptr) << "the bag's former cell is bare";

  model.RemoveObject(&dot);
  EXPECT_TRUE(model.PressedItems.empty());
}

TEST(BackPackManager, MoveObjectRecordsAnyPositionWithoutChecking) {
  BackPackManager model;
  model.Setup();
  Bag bag = Shape<Bag>({"#"});
  Item item = Shape<Item>({"#"});
  ASSERT_TRUE(model.AddObject(&bag, {0, 0}));
  model.MoveObject(&bag, {12, -3});
  EXPECT_EQ(model.PressedBags.at(&bag), (Vector2Int{12, -3}));
  // An item never placed, moved off the grid and onto no bag: recorded all the same.
  model.MoveObject(&item, {-5, 40});
  EXPECT_EQ(model.PressedItems.at(&item), (Vector2Int{-5, 40}));
  // The moved bag's area is off the grid now, so its old cell takes a new bag.
  Bag again = Shape<Bag>({"#"});
  // Works only if bag cells follow the recorded positions; cells remembered from the first
  // AddObject would still block (0, 0).
  EXPECT_EQ(model.AddObject(&again, {0, 0}), &again);
}

// An item whose tick counts, and on its first tick may remove another item from the model.
class CountingItem : public Item {
 public:
  int ticks = 0;
  BackPackManager* model = nullptr;
  Item* victim = nullptr;
  void Tick() override {
    ++ticks;
    // Runs while the model is in the middle of its own Tick, which is the situation the test below
    // needs.
    if (model && victim) model->RemoveObject(victim);
    victim = nullptr;
  }
};

TEST(BackPackManager, TickReachesEveryPlacedItemOnceEvenWhenATickChangesTheModel) {
  BackPackManager model;
  model.Setup();
  Bag bag = Shape<Bag>({"###"});
  ASSERT_TRUE(model.AddObject(&bag, {0, 0}));
  CountingItem a, b;
  for (CountingItem* item : {&a, &b}) {
    // A fresh item has a 10 x 10 box and an empty map, which covers nothing; one body cell makes
    // it an item that needs a bag under it.
    item->Width = 1;
    item->Height = 1;
    item->SizeMap = {1};
  }
  ASSERT_TRUE(model.AddObject(&a, {0, 0}));
  ASSERT_TRUE(model.AddObject(&b, {1, 0}));
  a.model = &model;
  a.victim = &b;
  model.Tick();
  // Whether a ran before b or after it, the snapshot ticked both.
  EXPECT_EQ(a.ticks, 1);
  // If b comes after a, it has already been removed when its turn comes and is ticked all the
  // same, so a removed item must stay alive until the tick ends.
  EXPECT_EQ(b.ticks, 1);
  EXPECT_EQ(model.PressedItems.size(), 1u);
}

}  // namespace
