// The extension helpers: copies of scene objects, one-coordinate setters,
// UI rectangle edges, layer masks, angles, list access and the seeded shuffle.
#include "framework/extensions.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "framework/prototype_math.h"
#include "tests/support/test_app.h"

namespace {

using GameSystem::Extensions;

class Marker : public engine::Component {
 public:
  // Differs from its default in the clone test, so a copy that was only default-constructed would
  // be noticed.
  int value = 0;
};

class ExtensionsTest : public ::testing::Test {
 protected:
  test_support::TestApp app;
};

TEST_F(ExtensionsTest, CloneCopiesComponentsAndChildrenUnderTheSameParentWithTheSameLocalPose) {
  engine::Scene& scene = app.Load([](engine::Scene& s) {
    engine::GameObject& board = s.CreateObject("Board");
    // Scale and position on the parent make local and world pose differ: Piece is at local (1, 2,
    // 3) but at world (12, 4, 6). A clone that mixed up the two would miss the values checked
    // below.
    board.GetTransform().SetLocalScale({2, 2, 2});
    board.GetTransform().SetLocalPosition({10, 0, 0});
    engine::GameObject& piece = s.CreateObject("Piece", &board.GetTransform());
    piece.GetTransform().SetLocalPosition({1, 2, 3});
    piece.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    piece.AddComponent<Marker>().value = 7;
    s.CreateObject("Label", &piece.GetTransform());
  });
  engine::GameObject& board = *scene.Find("Board");
  engine::GameObject& copy = Extensions::Clone(Extensions::GetChild(board, 0));
  EXPECT_EQ(copy.GetTransform().Parent(), &board.GetTransform());
  // The copy goes in as the next sibling, and the first piece keeps index 0.
  EXPECT_EQ(&Extensions::GetChild(board, 1), &copy);
  EXPECT_EQ(copy.GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(copy.GetTransform().LocalScale(), (engine::Vector3{0.5f, 0.5f, 1}));
  ASSERT_NE(copy.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Marker>()->value, 7);
  EXPECT_EQ(Extensions::GetChild(copy, 0).Name(), "Label");

  // Cloned after the piece was, so Board has two children by now and its copy must have two as
  // well. Board has no parent, and neither has the copy.
  engine::GameObject& rootCopy = Extensions::Clone(board);
  EXPECT_EQ(rootCopy.GetTransform().Parent(), nullptr);
  EXPECT_EQ(rootCopy.GetTransform().LocalPosition(), (engine::Vector3{10, 0, 0}));
  EXPECT_EQ(rootCopy.GetTransform().ChildCount(), 2);
}

TEST_F(ExtensionsTest, GetChildOutsideTheChildrenIsAnIndexError) {
  engine::Scene& scene = app.Load([](engine::Scene& s) {
    engine::GameObject& row = s.CreateObject("Row");
    s.CreateObject("A", &row.GetTransform());
  });
  const engine::GameObject& row = *scene.Find("Row");
  EXPECT_EQ(Extensions::GetChild(row, 0).Name(), "A");
  // One past the last child, and a negative index. The message has to contain the index that was
  // asked for.
  for (int index : {1, -1}) {
    try {
      Extensions::GetChild(row, index);
      FAIL() << "no error for child " << index;
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(index)), std::string::npos) << e.what();
    }
  }
}

TEST_F(ExtensionsTest, SetXAndSetYChangeOneWorldCoordinate) {
  engine::Scene& scene = app.Load([](engine::Scene& s) {
    engine::GameObject& parent = s.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({5, 5, 5});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    s.CreateObject("Child", &parent.GetTransform()).GetTransform().SetLocalPosition({1, 1, 1});
  });
  // The child's world position is 5 + 2 * 1 = 7 on each axis.
  engine::Transform& child = scene.Find("Child")->GetTransform();
  // World x 0 means local x -2.5 under this parent. A setter that wrote the local coordinate would
  // leave the child at world x 5.
  Extensions::SetX(child, 0);
  EXPECT_EQ(child.Position(), (engine::Vector3{0, 7, 7}));
  Extensions::SetY(child, -1);
  EXPECT_EQ(child.Position(), (engine::Vector3{0, -1, 7}));
}

TEST_F(ExtensionsTest, RectangleEdgesSetOneOffsetCoordinateEach) {
  engine::Scene& scene = app.Load([](engine::Scene& s) {
    engine::GameObject& parent = s.CreateObject<engine::RectTransform>("Panel");
    s.CreateObject<engine::RectTransform>("Child", &parent.GetTransform());
  });
  auto& rt = *scene.Find("Child")->GetNode<engine::RectTransform>();
  // With the anchors on the parent's corners, the offsets are the distances from its edges.
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  // The arguments run left, top, bottom, right. Right and top are stored negated, because
  // OffsetMax is measured from the upper-right corner and an inset points back from it.
  Extensions::SetOffsets(rt, 10, 20, 30, 40);
  EXPECT_EQ(rt.OffsetMin(), (engine::Vector2{10, 30}));
  EXPECT_EQ(rt.OffsetMax(), (engine::Vector2{-40, -20}));
  // Four different values, so a setter that wrote the wrong coordinate or spoiled its neighbour
  // would show. What remains of the 100x100 parent is 100 - 1 - 3 = 96 wide and 100 - 2 - 4 = 94
  // high.
  Extensions::SetLeft(rt, 1);
  Extensions::SetBottom(rt, 2);
  Extensions::SetRight(rt, 3);
  Extensions::SetTop(rt, 4);
  EXPECT_EQ(rt.OffsetMin(), (engine::Vector2{1, 2}));
  EXPECT_EQ(rt.OffsetMax(), (engine::Vector2{-3, -4}));
  // The parent is 100x100: the child spans what the edges leave of it.
  EXPECT_EQ(rt.Size(), (engine::Vector2{96, 94}));
}

TEST(ExtensionsValuesTest, LayerMaskTestsTheLayerModulo32) {
  struct Case {
    std::int32_t mask;
    int layer;
    bool contains;
  };
  // Layer 33 wraps to bit 1, which is set in 0b10, while 32 wraps to bit 0, which is not. Layer -1
  // wraps to bit 31, the only one set in INT32_MIN, so neither a negative layer nor the sign bit
  // may upset the test.
  const Case cases[] = {{0b10, 1, true},       {0b10, 33, true},      {0b10, 0, false}, {0b10, 32, false},
                        {INT32_MIN, 31, true}, {INT32_MIN, -1, true}, {-1, 17, true},   {0, 5, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Extensions::Contains(c.mask, c.layer), c.contains) << "mask " << c.mask << " layer " << c.layer;
}

TEST(ExtensionsValuesTest, TopDownVectorDropsY) {
  // The z coordinate becomes the y of the flat vector.
  EXPECT_EQ(Extensions::GetTopDownVector({1, 2, 3}), (engine::Vector2{1, 3}));
}

TEST(ExtensionsValuesTest, AngleFromStartToTargetInDegrees) {
  struct Case {
    engine::Vector2 start, target;
    float degrees;
  };
  // Angles are counter-clockwise from the positive x axis. Straight left gives 180 and not -180,
  // and the last two cases swap start and target to show that the direction counts: from (2, 2) to
  // (1, 1) the step is (-1, -1), which is -135.
  const Case cases[] = {{{0, 0}, {1, 0}, 0},    {{0, 0}, {0, 1}, 90}, {{0, 0}, {-1, 0}, 180},
                        {{0, 0}, {0, -1}, -90}, {{1, 1}, {2, 2}, 45}, {{2, 2}, {1, 1}, -135}};
  for (const Case& c : cases)
    EXPECT_NEAR(GameSystem::PrototypeMath::GetAngle(c.start, c.target), c.degrees, 1e-4f)
        << "to (" << c.target.x << ", " << c.target.y << ")";
}

TEST(ExtensionsValuesTest, ToZeroClearsTheVariable) {
  int score = 42;
  // The variable is taken by reference: it is cleared itself, and the result is the new value.
  EXPECT_EQ(Extensions::ToZero(score), 0);
  EXPECT_EQ(score, 0);
}

TEST_F(ExtensionsTest, ListAccessReachesTheElementsAndRefusesAnEmptyList) {
  std::vector<int> list{4, 5, 6};
  // First and last come back as references, so assigning to them changes the list.
  Extensions::GetFirst(list) = 40;
  Extensions::GetLast(list) = 60;
  EXPECT_EQ(list, (std::vector<int>{40, 5, 60}));
  EXPECT_FALSE(Extensions::IsEmpty(list));

  // A second generator with the same seed predicts the app's draw. This holds only while nothing
  // has drawn from the app's generator before, so a new random call above this line would break
  // the check.
  engine::RandomSource same(1);  // the app's seed
  EXPECT_EQ(Extensions::GetRandomOne(list), list[static_cast<std::size_t>(same.Range(0, 3))]);

  std::vector<int> empty;
  EXPECT_TRUE(Extensions::IsEmpty(empty));
  // Each access to an empty list throws before it touches an element.
  EXPECT_THROW(Extensions::GetFirst(empty), std::out_of_range);
  EXPECT_THROW(Extensions::GetLast(empty), std::out_of_range);
  EXPECT_THROW(Extensions::GetRandomOne(empty), std::out_of_range);
}

TEST_F(ExtensionsTest, GetRandomDrawsFromTheHalfOpenRangeOfTheAppsGenerator) {
  app.App().GetRandom().Seed(99);
  engine::RandomSource same(99);
  // Both generators must advance alike for every n, the trivial range of 1 included, or the later
  // comparisons drift apart.
  for (int n : {1, 2, 7, 1000}) EXPECT_EQ(Extensions::GetRandom(n), same.Range(0, n));
}

TEST_F(ExtensionsTest, ShuffleOfTwoSwapsExactlyWhenItsOneDrawIsZero) {
  int swapped = 0;
  for (std::uint32_t seed = 1; seed <= 32; ++seed) {
    app.App().GetRandom().Seed(seed);
    engine::RandomSource same(seed);
    std::vector<char> pair{'a', 'b'};
    Extensions::Shuffle(pair);
    // The one draw picks the partner of the last element: 0 swaps it with the first, 1 swaps it
    // with itself and leaves the pair as it was.
    const int draw = same.Range(0, 2);
    EXPECT_EQ(pair, draw == 0 ? (std::vector<char>{'b', 'a'}) : (std::vector<char>{'a', 'b'})) << "seed " << seed;
    // Compares the next number of both generators over a wide range, where an extra or a forgotten
    // draw is very unlikely to go unnoticed.
    EXPECT_EQ(Extensions::GetRandom(1 << 30), same.Range(0, 1 << 30)) << "exactly one draw, seed " << seed;
    swapped += draw == 0;
  }
  // Both outcomes have to turn up among the 32 seeds, otherwise one branch of the check above was
  // never tried.
  EXPECT_GT(swapped, 0);
  EXPECT_LT(swapped, 32);
}

TEST_F(ExtensionsTest, ShuffleDrawsFromTheBackOnePerElementButTheFirst) {
  for (int n : {0, 1, 3, 10}) {
    SCOPED_TRACE(n);
    app.App().GetRandom().Seed(7);
    engine::RandomSource same(7);
    std::vector<int> expected(static_cast<std::size_t>(n));
    std::iota(expected.begin(), expected.end(), 0);
    // Copied while expected is still in order, so both shuffles start from the same list.
    std::vector<int> list = expected;
    // The algorithm written out as a reference. For n = 3 it draws from 0..2 for the last element,
    // then from 0..1 for the middle one: two draws. The index is signed, so for n = 0 it starts at
    // -1 and the loop does not run. Changing the direction or the ranges in Shuffle would give
    // other orders for the same seed.
    for (int i = n - 1; i >= 1; --i)
      std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(same.Range(0, i + 1))]);
    Extensions::Shuffle(list);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(Extensions::GetRandom(1 << 30), same.Range(0, 1 << 30)) << "n - 1 draws, none for 0 or 1 element";
  }
}

}  // namespace
