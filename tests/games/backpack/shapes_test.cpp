// Shapes: the bounding box and the body cells of a map, the defaults of a
// fresh record, runtime copies, and the load checks that keep a malformed
// shape file from ever reaching the game; the shipped shapes all load and
// the catalogue lists every one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/content/content_error.h"
#include "engine/content/resources.h"
#include "tests/games/backpack/backpack_test_support.h"

namespace {

using backpack_test::Shape;
using engine::Vector2Int;
using Cells = std::vector<Vector2Int>;

// `size` is the box around the body cells and `map` lists them as (column, row) in the map's own
// coordinates, in the order GetMap must give them.
struct MapCase {
  const char* name;
  BackpackObject shape;
  Vector2Int size;
  Cells map;
};

std::vector<std::string> OffsetPair() {
  std::vector<std::string> rows(10, "..........");
  rows[3] = "..##......";
  return rows;
}

TEST(BackpackShapes, SizeAndMapFollowTheBodyCellsOnly) {
  // The box runs from the lowest to the highest body column and row. In the L the columns are 0 to
  // 2 and the rows 0 to 1, giving 3 x 2; in "s#s" only column 1 counts, giving 1 x 1 although the
  // map is three wide, and the cell stays at (1, 0).
  const MapCase cases[] = {
      {"an L", Shape<BackpackObject>({"#..", "###"}), {3, 2}, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {"synergy cells around one body cell", Shape<BackpackObject>({"s#s"}), {1, 1}, {{1, 0}}},
      {"a pair at (2, 3) of a 10 x 10 map keeps its map coordinates",
       Shape<BackpackObject>(OffsetPair()),
       {2, 1},
       {{2, 3}, {3, 3}}},
      {"no body cell at all", Shape<BackpackObject>({"s..", ".s."}), {0, 0}, {}},
      {"a hollow square: the box spans the hole",
       Shape<BackpackObject>({"###", "#.#", "###"}),
       {3, 3},
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {"a diagonal: rows in order, columns rising within a row",
       Shape<BackpackObject>({"..#", ".#.", "#.."}),
       {3, 3},
       {{2, 0}, {1, 1}, {0, 2}}},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.shape.GetSize(), c.size);
    EXPECT_EQ(c.shape.GetMap(), c.map);
  }
}

TEST(BackpackShapes, GetMapGivesEveryCallerAListOfItsOwn) {
  const Item sword = Shape<Item>({"###"});
  Cells first = sword.GetMap();
  first.clear();
  EXPECT_EQ(sword.GetMap().size(), 3u);
  // The filling form reuses the caller's list and clears it first.
  Cells reused{{9, 9}};
  // The (9, 9) put in above would still be at the front if the call only appended.
  sword.GetMap(reused);
  EXPECT_EQ(reused, (Cells{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(BackpackShapes, AFreshRecordHasTheDefaults) {
  const BackpackObject shape;
  EXPECT_EQ(shape.Width, 10);
  EXPECT_EQ(shape.Height, 10);
  EXPECT_TRUE(shape.SizeMap.empty());
  // Width and Height speak of 100 cells while the map has none, so the size has to come from the
  // cells present, not from the two fields.
  EXPECT_EQ(shape.GetSize(), (Vector2Int{0, 0}));
  EXPECT_TRUE(shape.GetMap().empty());
  EXPECT_EQ(shape.ID, 0);
  EXPECT_EQ(shape.Rarity, Rarity::Common);
  EXPECT_EQ(shape.Price, 0);
  EXPECT_EQ(shape.Sprite, nullptr);
  EXPECT_EQ(Item().Cooldown, 0.0f);
}

TEST(BackpackShapes, ACloneIsAnotherObjectOfTheSameKindAndFields) {
  Bag bag = Shape<Bag>({"##", "#."});
  bag.Price = 12;
  std::shared_ptr<BackpackObject> copy = bag.Clone();
  // Clone returns a base pointer; a copy sliced to BackpackObject would fail this cast, and the
  // model would refuse to place it.
  ASSERT_NE(dynamic_cast<Bag*>(copy.get()), nullptr);
  EXPECT_NE(copy.get(), &bag);
  EXPECT_EQ(copy->SizeMap, bag.SizeMap);
  EXPECT_EQ(copy->Price, 12);
  EXPECT_NE(dynamic_cast<Item*>(Shape<Item>({"#"}).Clone().get()), nullptr);
}

// Gives each test an asset tree of its own in a temporary directory, removed afterwards, so
// malformed files stay apart from the shipped ones.
class ShapeFiles : public ::testing::Test {
 protected:
  ShapeFiles() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/backpack-shapes-XXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directories(root / "resources" / "Backpack" / "Bag");
  }
  ~ShapeFiles() override { std::filesystem::remove_all(root); }

  // Loads `text` as a bag file in a fresh app; the error line, or "" when it loads.
  std::string LoadBag(const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is written out
    // before the app loads it; each call overwrites the file of the one before.
    std::ofstream(root / "resources" / "Backpack" / "Bag" / "Odd.asset.json") << text;
    engine::AppOptions options = test_support::QuietOptions();
    options.assetsDir = root;
    backpack_test::BackpackApp app(options);
    try {
      engine::Resources::Load<Bag>("Backpack/Bag/Odd");
      return "";
    } catch (const engine::ContentError& e) {
      return e.what();
    }
  }

  std::filesystem::path root;
};

TEST_F(ShapeFiles, MalformedShapesAreRefusedWithTheFieldAndTheReason) {
  const std::string file = "resources/Backpack/Bag/Odd.asset.json: Bag: ";
  // Whole messages are compared, so the order of the checks matters. Width 0 with no cells would
  // pass the count check, 0 x 1 = 0, and needs the check on Width; Height -2 would fail the count
  // too, so its sign has to be looked at first.
  const std::pair<const char*, std::string> rows[] = {
      {R"({"type": "Bag", "Width": 3, "Height": 2, "SizeMap": [1, 1, 1, 1, 1]})",
       file + "SizeMap: expected Width x Height = 3 x 2 = 6 entries, got 5"},
      {R"({"type": "Bag", "Width": 2, "Height": 1, "SizeMap": [1, 1, 1]})",
       file + "SizeMap: expected Width x Height = 2 x 1 = 2 entries, got 3"},
      // Left out, Width and Height keep their 10 x 10: a short map is refused too.
      {R"({"type": "Bag", "SizeMap": [1, 1]})",
       file + "SizeMap: expected Width x Height = 10 x 10 = 100 entries, got 2"},
      {R"({"type": "Bag", "Width": 2, "Height": 1, "SizeMap": [1, 3]})",
       file + "SizeMap[1]: expected a MapContent (0 Empty, 1 Body, 2 Synergy), got 3"},
      {R"({"type": "Bag", "Width": 2, "Height": 1, "SizeMap": [-1, 1]})",
       file + "SizeMap[0]: expected a MapContent (0 Empty, 1 Body, 2 Synergy), got -1"},
      {R"({"type": "Bag", "Width": 0, "Height": 1, "SizeMap": []})",
       file + "Width: expected a positive number of columns, got 0"},
      {R"({"type": "Bag", "Width": 1, "Height": -2, "SizeMap": []})",
       file + "Height: expected a positive number of rows, got -2"},
      {R"({"type": "Bag", "Width": 1, "Height": 1, "SizeMap": [1], "Rarity": 7})",
       file + "Rarity: 7 is not a value of Rarity (its names: Common, Uncommon, Rare, Epic, Legendary, Mythic, Godly)"},
      {R"({"type": "Bag", "Width": 1, "Height": 1, "SizeMap": [1], "Rarity": "Shiny"})",
       file + "Rarity: unknown Rarity 'Shiny' (its names: Common, Uncommon, Rare, Epic, Legendary, Mythic, Godly)"},
      {R"({"type": "Bag", "Width": 1, "Height": 1, "SizeMap": [true]})",
       file + "SizeMap[0]: expected a whole number, got true"},
  };
  for (const auto& [text, message] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(LoadBag(text), message);
  }
  // With seven names and 7 refused above, 6 is the highest number taken. A synergy cell, 2, is
  // valid in a map too.
  EXPECT_EQ(LoadBag(R"({"type": "Bag", "Width": 2, "Height": 1, "SizeMap": [2, 1], "Rarity": 6})"), "");
  EXPECT_EQ(LoadBag(R"({"type": "Bag", "Width": 2, "Height": 1, "SizeMap": [2, 1], "Rarity": "Godly"})"), "");
}

TEST(ShippedShapes, EveryShapeLoadsAndTheCatalogueListsThemAll) {
  backpack_test::BackpackApp app;
  const auto shapes = engine::Resources::LoadAll<BackpackObject>("Backpack");
  std::set<const BackpackObject*> inFolders;
  int bags = 0, items = 0;
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape->Path());
    // Shapes are compared by address, so the test relies on a pool entry and a folder load giving
    // the same object for the same file.
    inFolders.insert(shape.get());
    ASSERT_NE(shape->Sprite, nullptr);
    // A shape without body cells would cover nothing and be accepted anywhere on the board.
    EXPECT_GT(shape->GetMap().size(), 0u);
    if (dynamic_cast<const Bag*>(shape.get())) {
      ++bags;
      EXPECT_TRUE(shape->Path().starts_with("resources/Backpack/Bag/"));
    } else if (dynamic_cast<const Item*>(shape.get())) {
      ++items;
      EXPECT_TRUE(shape->Path().starts_with("resources/Backpack/Item/"));
    }
  }
  // Lower bounds leave room for new shapes, yet stop the test passing on empty folders, where both
  // sets below could be empty and equal.
  EXPECT_GE(bags, 4);
  EXPECT_GE(items, 6);

  const auto pool = engine::Resources::Load<BackpackObjectPool>("Backpack/BackpackObjectPool");
  std::set<const BackpackObject*> listed;
  for (const auto& shape : pool->BackpackObjects) listed.insert(shape.get());
  EXPECT_EQ(listed, inFolders);
  // The set drops duplicates: ten shapes with one listed twice give 11 entries against 10.
  EXPECT_EQ(pool->BackpackObjects.size(), listed.size()) << "a shape listed twice";
}

}  // namespace
