// The board in-process on the small fixture: the start routine's placement
// of the starting list, a press that picks a piece up, the drag that moves it
// and paints the cells under its body, presses and lifts that must be
// ignored, and the drop onto the layer of the piece's kind.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "tests/games/backpack/board_fixture.h"

namespace {

using backpack_test::BoardTest;
using engine::Vector2;

// The list position decides only where a shape goes in the model. On screen all three pieces start
// stacked at one point of the pile, whatever their entry says.
TEST_F(BoardTest, StartPlacesTheListAndPilesThePiecesAtTheOriginOfTheCanvasRectangle) {
  LoadBoard({{0, 0, "Bag/Satchel"}, {0, 0, "Item/Bow"}, {2, 1, "Item/Potion"}});
  EXPECT_EQ(board->GetStateMachine().GetCurrentState(), backpack::GameState::Game);
  EXPECT_EQ(board->Backpack().PressedBags.size(), 1u);
  EXPECT_EQ(board->Backpack().PressedItems.size(), 2u);
  ASSERT_EQ(Pieces().size(), 3u);
  const engine::RectTransform& pile = *Object("Pile").GetNode<engine::RectTransform>();
  for (UIBackpackObject* piece : Pieces()) {
    SCOPED_TRACE(piece->GetGameObject().Name());
    EXPECT_EQ(&ParentOf(*piece), &pile.GetGameObject());
    // Since the pieces share this origin, a press at the pile reaches the one on top. Later tests
    // rely on this when they list the piece they want to grab last.
    EXPECT_EQ(piece->GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(piece->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_NE(piece->Image->GetSprite(), nullptr);
  }
  // CellSize units per cell of the shape's bounding box.
  EXPECT_EQ(Piece("Satchel").UIRect->SizeDelta(), (Vector2{300, 200}));
  EXPECT_EQ(Piece("Bow").UIRect->SizeDelta(), (Vector2{200, 200}));
  EXPECT_EQ(Piece("Potion").UIRect->SizeDelta(), (Vector2{100, 100}));
  EXPECT_EQ(board->HeldPiece(), nullptr);
}

TEST_F(BoardTest, ABoardWithoutItsGridOrLayersLogsAClearErrorInsteadOfCrashing) {
  auto without = [](std::string field) {
    std::string text = backpack_test::BoardText({{0, 0, "Bag/Satchel"}});
    const std::string ref = "\"" + field + "\": {\"ref\": ";
    // The search text must match the spacing BoardText writes. If it is not found, the replace
    // below throws std::out_of_range, so a change to the fixture's format shows up as a failure
    // here and not as an unmodified scene. The replaced span runs through the first closing brace,
    // which ends the reference object.
    const std::size_t at = text.find(ref);
    text.replace(at, text.find('}', at) + 1 - at, "\"" + field + "\": null");
    return text;
  };
  // LoadBoard is not used because it asserts a board with six grid images, which this scene cannot
  // give.
  app.LoadText(without("_grid"));
  app.Step();
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "_grid names no grid layout"));

  // The log still holds the error of the first load, so this case has to look for a different
  // message.
  app.LoadText(without("_canvas"));
  app.Step(2);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "a layer of the board is not set"));
}

TEST_F(BoardTest, ABoardWithoutAHandLayerRefusesTheGrabWithOneErrorAndNothingElseChanges) {
  std::string text = backpack_test::BoardText({{0, 0, "Bag/Satchel"}});
  const std::string ref = "\"_handLayer\": {\"ref\": ";
  const std::size_t at = text.find(ref);
  text.replace(at, text.find('}', at) + 1 - at, "\"_handLayer\": null");
  app.LoadText(text);
  app.Step();
  // The scene was loaded without LoadBoard, so the board pointer is set by hand. Colours() below
  // reads through it.
  board = app.Scene().FindObjectOfType<backpack::GameManager>();
  ASSERT_NE(board, nullptr);
  UIBackpackObject& satchel = Piece("Satchel");
  // Position and colours are taken before the press, so that any partial grab, such as a move or a
  // repaint made before the layer was checked, would show in the comparisons at the end.
  const engine::Vector3 before = satchel.GetTransform().Position();
  const std::vector<engine::Color> colours = Colours();
  const Vector2 from = ScreenCentre(satchel);
  app.Down(0, from);
  app.Step();
  // The finger goes on moving for five frames after the refused press. The error count of 1 below
  // shows that the grab is not tried again on each of them.
  for (int i = 1; i <= 5; ++i) {
    app.Move(0, from + Vector2{20.0f * i, 10.0f * i});
    app.Step();
  }
  // The lift is at the point of the last move, 5 * 20 = 100 across and 5 * 10 = 50 up, so it adds
  // no movement of its own.
  app.Up(0, from + Vector2{100, 50});
  app.Step();
  EXPECT_EQ(app.Log().ErrorCount(), 1);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "_handLayer is not set or not a UI rectangle; 'Satchel'"));
  EXPECT_EQ(board->HeldPiece(), nullptr);
  EXPECT_EQ(ParentOf(satchel).Name(), "Pile");
  EXPECT_EQ(satchel.GetTransform().Position(), before);
  EXPECT_EQ(Colours(), colours);
}

TEST_F(BoardTest, RefusedStartingEntriesAreWarningsNamingThemAndTheRestArePlaced) {
  // The entry without a shape is skipped, the satchel takes (0, 0), and the pouch then finds that
  // place occupied. Each refusal costs one warning and no error, and only the satchel gets a
  // piece.
  LoadBoard({{0, 0, nullptr}, {0, 0, "Bag/Satchel"}, {0, 0, "Bag/Pouch"}});
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "a starting entry at (0, 0) names no shape"));
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "'Pouch' does not fit at (0, 0)"));
  EXPECT_EQ(app.Log().WarningCount(), 2);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
  EXPECT_EQ(Pieces().size(), 1u);
}

TEST_F(BoardTest, DraggingWithNothingHeldChangesNothing) {
  LoadBoard({{0, 0, "Bag/Satchel"}});
  // A snapshot is compared here because RedCells() accepts only red or grey cells, while the
  // fixture loads its cells white. An empty drag must not even turn them grey.
  const std::vector<engine::Color> before = Colours();
  const Vector2 satchelAt = ScreenCentre(Piece("Satchel"));
  // A finger down on no piece, then across the grid and back.
  app.Down(0, CellTopLeft(0) + Vector2{-40, 40});
  app.Step();
  // Adding (50, -50) to a top-left corner gives the centre of a 100-unit cell. The path visits
  // five cells on both rows and ends on cell 2.
  for (int i : {0, 1, 4, 5, 2}) {
    app.Move(0, CellTopLeft(i) + Vector2{50, -50});
    app.Step();
  }
  EXPECT_EQ(board->HeldPiece(), nullptr);
  EXPECT_EQ(Colours(), before);
  EXPECT_EQ(ScreenCentre(Piece("Satchel")), satchelAt);
  app.Up(0, CellTopLeft(2));
  app.Step();
  EXPECT_EQ(Colours(), before);
}

struct DragCase {
  const char* name;
  int cell;       // whose top-left corner the piece's top-left corner goes to
  // The y axis points up, so a positive y moves the piece towards and past the grid's top edge.
  Vector2 nudge;  // moved off that corner by this much
  std::set<int> red;
};

TEST_F(BoardTest, TheHeldPiecePaintsTheCellsUnderItsBodyRedAndTheRestGrey) {
  // The bow is an L: body cells (0, 0), (1, 0) and (0, 1) of a 2 x 2 box.
  LoadBoard({{0, 0, "Bag/Satchel"}, {0, 0, "Item/Bow"}});
  UIBackpackObject& bow = Piece("Bow");
  app.Down(0, ScreenCentre(bow));
  app.Step();
  // The bow is listed after the satchel and lies on top of it in the pile, so the press at the
  // shared centre takes the bow.
  ASSERT_EQ(board->HeldPiece(), &bow);
  // The move to the hand layer happens on the press itself, before any drag.
  EXPECT_EQ(&ParentOf(bow), &Layer("HandLayer"));

  // Cells: 0 1 2 on the top row, 3 4 5 below.
  const DragCase cases[] = {
      {"corner on corner at the grid's top-left", 0, {0, 0}, {0, 1, 3}},
      {"one cell to the right", 1, {0, 0}, {1, 2, 4}},
      {"at the right edge: the body cell past it has no cell and stays uncounted", 2, {0, 0}, {2, 5}},
      {"on the bottom row: the lower body cell falls below the grid", 3, {0, 0}, {3, 4}},
      {"probes on the lines between columns belong to the cells right of them", 1, {-50, 0}, {1, 2, 4}},
      {"just short of those lines, to the cells left of them", 1, {-50.5f, 0}, {0, 1, 3}},
      {"probes on the grid's top edge belong to no cell, on the line between rows to the upper row", 0, {0, 50}, {0}},
      {"wholly off the grid: every cell grey", 0, {-400, 0}, {}},
  };
  // The expected cells follow from one probe at the centre of each body cell, 50 units in from its
  // left and top. With a nudge of -50 from cell 1, the first probe lands exactly on the line
  // between columns 0 and 1 and counts for cell 1; at -50.5 it falls in cell 0. With a nudge of 50
  // up from cell 0, the two upper probes lie on the grid's top edge and count for nothing, while
  // the lower one lies on the line between the rows and counts for cell 0.
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    app.Move(0, FingerFor(bow, CellTopLeft(c.cell) + c.nudge));
    app.Step();
    // RedCells() also fails on a cell that is neither red nor grey. As the cases run on one held
    // piece, this shows too that each drag clears the red left by the one before.
    EXPECT_EQ(RedCells(), c.red);
  }
}

TEST_F(BoardTest, OnAScaledCanvasTheProbesStillStepOneCellAtATime) {
  // A scaler whose reference is twice the screen draws the canvas at half
  // size: a cell is CellSize canvas units but half that in screen pixels.
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  LoadBoard({{0, 0, "Bag/Satchel"}, {0, 0, "Item/Bow"}},
            R"(, {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [)" + std::to_string(2 * w) + ", " +
                std::to_string(2 * h) + "]}");
  // The expectations below mean something only if the scaler took effect, so the scale is asserted
  // first: a screen of w against a reference of 2w gives 0.5.
  ASSERT_FLOAT_EQ(Object("Canvas").GetTransform().LossyScale().x, 0.5f);
  UIBackpackObject& bow = Piece("Bow");
  app.Down(0, ScreenCentre(bow));
  app.Step();
  ASSERT_EQ(board->HeldPiece(), &bow);
  // A cell is 50 pixels wide here. With the bow's corner on cell 0, its upper probes belong at 25
  // and 75 pixels, in cells 0 and 1. Stepping by the unscaled 100 would put the second at 125, in
  // cell 2.
  for (const auto& [cell, red] : {std::pair<int, std::set<int>>{0, {0, 1, 3}}, {1, {1, 2, 4}}, {2, {2, 5}}}) {
    SCOPED_TRACE(cell);
    const engine::Vector2 topLeft = CellTopLeft(cell);
    const auto corners = bow.UIRect->GetWorldCorners();
    // FingerFor() works from SizeDelta, which is in canvas units, and would give 100 for half the
    // bow. The world corners give the 50 pixels it really covers.
    const Vector2 half{(corners[2].x - corners[0].x) * 0.5f, (corners[2].y - corners[0].y) * 0.5f};
    app.Move(0, {topLeft.x + half.x, topLeft.y - half.y});
    app.Step();
    EXPECT_EQ(RedCells(), red);
  }
}

TEST_F(BoardTest, TheHeldPieceFollowsTheFingerEveryFrameWhetherOrNotItMoves) {
  LoadBoard({{0, 0, "Bag/Satchel"}});
  UIBackpackObject& satchel = Piece("Satchel");
  const Vector2 pressAt = ScreenCentre(satchel) + Vector2{30, -20};  // off the piece's centre
  app.Down(0, pressAt);
  app.Step();
  // The piece's pivot (its centre) jumps to the finger in the frame of the press.
  EXPECT_EQ(ScreenCentre(satchel), pressAt);
  app.Move(0, {500, 900});
  // Only the first of these three frames brings a new finger position. The piece must stay at the
  // finger through the other two.
  app.Step(3);
  EXPECT_EQ(ScreenCentre(satchel), (Vector2{500, 900}));
}

TEST_F(BoardTest, ASecondPieceCanBeNeitherGrabbedNorLetGoWhileOneIsHeld) {
  LoadBoard({{0, 0, "Bag/Satchel"}, {0, 0, "Item/Bow"}});
  UIBackpackObject& bow = Piece("Bow");
  UIBackpackObject& satchel = Piece("Satchel");
  app.Down(0, ScreenCentre(bow));
  app.Step();
  const Vector2 overGrid = FingerFor(bow, CellTopLeft(0));
  // The bow has to leave the pile first, since it covers the satchel there and would take the
  // second finger's press.
  app.Move(0, overGrid);
  app.Step();
  ASSERT_EQ(board->HeldPiece(), &bow);

  // The bow left the pile: the satchel is the piece under a second finger there.
  const Vector2 satchelAt = ScreenCentre(satchel);
  app.Down(1, satchelAt);
  app.Step();
  EXPECT_EQ(board->HeldPiece(), &bow);
  EXPECT_EQ(&ParentOf(satchel), &Object("Pile"));
  EXPECT_EQ(ScreenCentre(satchel), satchelAt);
  app.Up(1, satchelAt);
  app.Step();
  EXPECT_EQ(board->HeldPiece(), &bow) << "lifting over the second piece does not drop the first";
  EXPECT_EQ(&ParentOf(bow), &Layer("HandLayer"));
  EXPECT_EQ(&ParentOf(satchel), &Object("Pile"));

  // One pressed flag for all fingers: after that lift, the first finger drags nothing until the next press.
  const Vector2 bowAt = ScreenCentre(bow);
  // The colours are taken after the second finger's lift, so the comparison below covers only the
  // move that follows it.
  const std::vector<engine::Color> colours = Colours();
  app.Move(0, overGrid + Vector2{100, 0});
  app.Step();
  EXPECT_EQ(ScreenCentre(bow), bowAt);
  EXPECT_EQ(Colours(), colours);
  // Being held is separate from being pressed: the bow stays in hand although its drag has
  // stopped, and it is this lift that puts it on the item layer.
  app.Up(0, overGrid + Vector2{100, 0});
  app.Step();
  EXPECT_EQ(board->HeldPiece(), nullptr);
  EXPECT_EQ(&ParentOf(bow), &Layer("ItemLayer"));
}

TEST_F(BoardTest, ADroppedPieceStaysWhereItWasLetGoOnTheLayerOfItsKind) {
  LoadBoard({{0, 0, "Bag/Satchel"}, {0, 0, "Item/Bow"}});
  struct Drop {
    const char* piece;
    int cell;
    const char* layer;
  };
  // The bow must come first. It lies over the satchel in the pile, so a press there would
  // otherwise pick up the wrong piece.
  for (const Drop& d : {Drop{"Bow", 1, "ItemLayer"}, Drop{"Satchel", 0, "BagLayer"}}) {
    SCOPED_TRACE(d.piece);
    UIBackpackObject& piece = Piece(d.piece);
    app.Down(0, ScreenCentre(piece));
    app.Step();
    ASSERT_EQ(board->HeldPiece(), &piece);
    // The offset of (7, -3) keeps the piece off the cell corners. With an exact fit, a drop that
    // snapped to the grid would look the same as one that did not.
    const Vector2 finger = FingerFor(piece, CellTopLeft(d.cell)) + Vector2{7, -3};
    app.Move(0, finger);
    app.Step();
    const std::vector<engine::Color> lastDrag = Colours();
    // Corners and colours are read after the last drag frame and before the lift at the same
    // point, so any difference later comes from the drop.
    const auto corners = piece.UIRect->GetWorldCorners();
    app.Up(0, finger);
    app.Step();
    EXPECT_EQ(board->HeldPiece(), nullptr);
    EXPECT_EQ(&ParentOf(piece), &Layer(d.layer));
    EXPECT_EQ(piece.UIRect->GetWorldCorners(), corners) << "the drop neither snaps nor moves the piece";
    EXPECT_EQ(Colours(), lastDrag) << "the grid keeps the colours of the last drag update";
    // Two more frames with nothing held show that the colours are not cleared late either.
    app.Step(2);
    EXPECT_EQ(Colours(), lastDrag);
  }
  // The drop leaves the model as the start routine made it.
  EXPECT_EQ(board->Backpack().PressedBags.size(), 1u);
  EXPECT_EQ(board->Backpack().PressedItems.size(), 1u);
}

TEST_F(BoardTest, AHeldPieceThatIsDestroyedCountsAsNothingHeld) {
  LoadBoard({{0, 0, "Bag/Satchel"}, {0, 0, "Item/Bow"}});
  UIBackpackObject& bow = Piece("Bow");
  app.Down(0, ScreenCentre(bow));
  app.Step();
  app.Move(0, FingerFor(bow, CellTopLeft(0)));
  app.Step();
  // Painted cells are needed before the piece goes away, so that a later repaint by the drag would
  // be visible.
  ASSERT_EQ(RedCells(), (std::set<int>{0, 1, 3}));
  // From here on the bow reference must not be used. The rest of the test reaches pieces by
  // looking them up again.
  engine::Destroy(bow.GetGameObject());
  app.Step();
  const std::vector<engine::Color> colours = Colours();
  // The finger that held the bow is still down, so this is a drag whose piece is gone. Its target
  // would paint cells if the board moved the satchel instead.
  app.Move(0, FingerFor(Piece("Satchel"), CellTopLeft(0)));
  app.Step();
  EXPECT_EQ(board->HeldPiece(), nullptr);
  EXPECT_EQ(Colours(), colours) << "the drag has no live piece to move";
  // The finger has to be lifted before it can press again, and this lift arrives with no live
  // piece to drop.
  app.Up(0, {0, 0});
  app.Step();
  // A press finds nothing held and picks the satchel up.
  UIBackpackObject& satchel = Piece("Satchel");
  app.Down(0, ScreenCentre(satchel));
  app.Step();
  EXPECT_EQ(board->HeldPiece(), &satchel);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST_F(BoardTest, TwoEntriesOfOneShapeGiveTwoCopiesAndAnOverlappingOneIsRejectedByName) {
  LoadBoard({{0, 0, "Bag/Pouch"}, {2, 0, "Bag/Pouch"}, {3, 1, "Bag/Pouch"}});
  // This is the asset that the fixture's scene text names, here without the folder prefix and the
  // file ending that BoardText adds.
  const auto asset = engine::Resources::Load<Bag>("Backpack/Bag/Pouch");
  const auto& bags = board->Backpack().PressedBags;
  ASSERT_EQ(bags.size(), 2u);
  // A set of pointers keeps one entry per object, so a size of 2 below proves that the two entries
  // do not share one copy.
  std::set<const Bag*> copies;
  for (const auto& [bag, at] : bags) {
    copies.insert(bag);
    EXPECT_NE(bag, asset.get()) << "the board places copies, never the shared asset";
    EXPECT_EQ(bag->SizeMap, asset->SizeMap);
  }
  EXPECT_EQ(copies.size(), 2u);
  EXPECT_EQ(Pieces().size(), 2u);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "'Pouch' does not fit at (3, 1)"));
  EXPECT_EQ(app.Log().WarningCount(), 1);
}

TEST_F(BoardTest, AnItemListedBeforeItsBagIsRejectedAndTheBagIsStillPlaced) {
  // Entries are handled in list order and a refused one is not tried again. The potion comes when
  // no bag lies on the board and is dropped, although the satchel placed next would have held it.
  // The dagger at (1, 1) comes after the satchel and fits.
  LoadBoard({{0, 0, "Item/Potion"}, {0, 0, "Bag/Satchel"}, {1, 1, "Item/Dagger"}});
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "'Potion' does not fit at (0, 0)"));
  EXPECT_EQ(board->Backpack().PressedBags.size(), 1u);
  ASSERT_EQ(board->Backpack().PressedItems.size(), 1u);
  ASSERT_EQ(Pieces().size(), 2u);
  // Piece() throws when no piece has the name, so not throwing is the check that the piece exists.
  EXPECT_NO_THROW(Piece("Satchel"));
  EXPECT_NO_THROW(Piece("Dagger"));

  // A rejected entry has no piece and so nothing to press: a press at the pile takes the topmost, the dagger.
  app.Down(0, ScreenCentre(Piece("Dagger")));
  app.Step();
  EXPECT_EQ(board->HeldPiece(), &Piece("Dagger"));
}

}  // namespace
