// One piece on its own: what adding the component brings along, how a shape
// sizes it, and the UI's pointer notifications coming out as its signals.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "tests/games/backpack/board_fixture.h"

namespace {

using backpack_test::BoardTest;
using backpack_test::Shape;

TEST_F(BoardTest, APieceBringsItsImageAndTakesItsSizeFromTheShapesBodyCells) {
  LoadBoard({});
  engine::GameObject& object = app.Scene().CreateObject<engine::RectTransform>("Piece");
  UIBackpackObject& piece = object.AddComponent<UIBackpackObject>();
  ASSERT_NE(piece.Image, nullptr);
  EXPECT_EQ(piece.Image, object.GetComponent<engine::UIImage>());
  EXPECT_EQ(piece.UIRect, object.GetNode<engine::RectTransform>());
  struct Case {
    std::vector<std::string> rows;
    engine::Vector2 size;
  };
  for (const Case& c : {Case{{"###", "###"}, {300, 200}}, Case{{"#...", "##.."}, {200, 200}},
                        Case{{"....", ".#s."}, {100, 100}}, Case{{"ss"}, {0, 0}}}) {
    Item shape = Shape<Item>(c.rows);
    piece.Initialize(shape);
    EXPECT_EQ(piece.UIRect->SizeDelta(), c.size) << c.rows[0];
  }
}

TEST_F(BoardTest, APieceOnAnObjectWithoutAUiRectangleIsRefusedWithAClearError) {
  LoadBoard({});
  engine::GameObject& object = app.Scene().CreateObject("Plain");
  object.AddComponent<UIBackpackObject>();
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "needs a RectTransform node"));
}

TEST_F(BoardTest, PointerNotificationsOnAPieceComeOutAsItsSignals) {
  LoadBoard({{0, 0, "Bag/Satchel"}});
  UIBackpackObject& satchel = Piece("Satchel");
  int down = 0, move = 0, up = 0;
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
  EXPECT_GE(move, 2);
  EXPECT_EQ(up, 0);
  app.Up(0, at + engine::Vector2{40, 20});
  app.Step();
  EXPECT_EQ(down, 1);
  EXPECT_EQ(up, 1);
}

}  // namespace
