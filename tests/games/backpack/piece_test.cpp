// One piece on its own: what adding the component brings along (to a plain object too), how a shape
// sizes it, and the UI's pointer notifications coming out as its signals.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/render/sprite.h"
#include "engine/ui/ui_image.h"
#include "games/backpack/ui_place_check.h"
#include "tests/games/backpack/board_fixture.h"

namespace {

using backpack_test::BoardTest;
using backpack_test::Shape;

TEST_F(BoardTest, APieceBringsItsImageAndTakesItsSizeFromTheShapesBodyCells) {
  LoadBoard({});
  engine::GameObject& object = app.Scene().CreateObject<engine::RectTransform>("Piece");
  UIBackpackObject& piece = object.AddComponent<UIBackpackObject>();
  // Image and UIRect are already set when AddComponent returns, before any shape has been given.
  ASSERT_NE(piece.Image, nullptr);
  EXPECT_EQ(piece.Image, object.GetComponent<engine::UIImage>());
  EXPECT_EQ(piece.UIRect, object.GetNode<engine::RectTransform>());
  struct Case {
    std::vector<std::string> rows;
    engine::Vector2 size;
  };
  // The size is 100 units per cell of the box around the body cells, not of the whole map. The
  // second map is 4 wide, but its body spans 2 columns and 2 rows, giving 200 x 200. In the third,
  // the synergy cell beside the single body cell adds nothing. A map with no body cell gives zero.
  // The same piece takes all four shapes in turn, so each call must replace the size set by the
  // last.
  for (const Case& c : {Case{{"###", "###"}, {300, 200}}, Case{{"#...", "##.."}, {200, 200}},
                        Case{{"....", ".#s."}, {100, 100}}, Case{{"ss"}, {0, 0}}}) {
    Item shape = Shape<Item>(c.rows);
    piece.Initialize(shape);
    EXPECT_EQ(piece.UIRect->SizeDelta(), c.size) << c.rows[0];
  }
}

TEST_F(BoardTest, APieceOrAGridCellOnAPlainObjectGetsItsUiRectangleAndImage) {
  LoadBoard({});
  struct Case {
    const char* name;
    std::function<std::pair<engine::UIImage*, engine::RectTransform*>(engine::GameObject&)> add;
  } cases[] = {
      {"UIBackpackObject",
       [](engine::GameObject& o) {
         auto& c = o.AddComponent<UIBackpackObject>();
         return std::pair{c.Image, c.UIRect};
       }},
      {"UIPlaceCheck",
       [](engine::GameObject& o) {
         auto& c = o.AddComponent<UIPlaceCheck>();
         return std::pair{c.Image, c.UIRect};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared by both cases, so errors are compared with the count at the start of the
    // case.
    const int errors = app.Log().ErrorCount();
    engine::GameObject& parent = app.Scene().CreateObject("Parent");
    engine::GameObject& object = app.Scene().CreateObject("Plain", &parent.GetTransform());
    engine::GameObject& child = app.Scene().CreateObject("Child", &object.GetTransform());
    // Position and scale are set before the component is added, with values unlike the defaults,
    // so that a replaced node which lost them would be noticed.
    object.GetTransform().SetLocalPosition({30, 40, 0});
    object.GetTransform().SetLocalScale({2, 2, 1});
    const auto [image, rect] = c.add(object);
    EXPECT_EQ(app.Log().ErrorCount(), errors);
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(image, nullptr);
    // The component's pointers must name the node and image the object has now, not ones dropped
    // during the replacement.
    EXPECT_EQ(rect, object.GetNode<engine::RectTransform>());
    EXPECT_EQ(image, object.GetComponent<engine::UIImage>());
    // The new node stands where the old one stood, under the same parent, over the same child.
    EXPECT_EQ(rect->LocalPosition(), (engine::Vector3{30, 40, 0}));
    EXPECT_EQ(rect->LocalScale(), (engine::Vector3{2, 2, 1}));
    EXPECT_EQ(rect->Parent(), &parent.GetTransform());
    EXPECT_EQ(&parent.GetTransform().GetChild(0), rect);
    EXPECT_EQ(child.GetTransform().Parent(), rect);
    // The child has a local position of zero under a parent at the origin, so its world position
    // equals the object's offset. The scale of 2 does not change it, since it multiplies zero.
    EXPECT_EQ(child.GetTransform().Position(), (engine::Vector3{30, 40, 0}));
  }
}

TEST_F(BoardTest, PointerNotificationsOnAPieceComeOutAsItsSignals) {
  LoadBoard({{0, 0, "Bag/Satchel"}});
  UIBackpackObject& satchel = Piece("Satchel");
  int down = 0, move = 0, up = 0;
  // The handlers hold references to these local counters, so the piece must raise none of its
  // signals after the test body ends.
  satchel.OnPointerDownEvent.Subscribe([&] { ++down; });
  satchel.OnPointerMoveEvent.Subscribe([&] { ++move; });
  satchel.OnPointerUpEvent.Subscribe([&] { ++up; });
  const engine::Vector2 at = ScreenCentre(satchel);
  app.Down(0, at);
  app.Step();
  EXPECT_EQ(down, 1);
  // The piece follows the finger, so the finger stays over it while it moves.
  app.Move(0, at + engine::Vector2{20, 10});
  app.Step();
  app.Move(0, at + engine::Vector2{40, 20});
  app.Step();
  // Two moves were sent, and the check is a lower bound, so additional move notifications are
  // allowed. The press and the lift must each come exactly once.
  EXPECT_GE(move, 2);
  EXPECT_EQ(up, 0);
  app.Up(0, at + engine::Vector2{40, 20});
  app.Step();
  EXPECT_EQ(down, 1);
  EXPECT_EQ(up, 1);
}

}  // namespace
