// The chain, driven by fingers on hand-placed pieces without gravity:
// linking one number up in clear sight, blocking, taking the last link back,
// the link sounds' pitches, the line to the finger, cashing in with its
// points and floating texts, recycling, a lone piece scoring nothing, and
// the number range growing on the fifteenth cleared piece.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "tests/games/connect/chain_fixture.h"

namespace {

using connect_test::ChainTest;
using Numbers = std::vector<int>;

class ChainSelection : public ChainTest {
 protected:
  void SetUp() override {
    pieces = Play();
    ASSERT_EQ(pieces.size(), 6u);
    three = &Place(*pieces[0], -2, 0, 3);
    four = &Place(*pieces[1], 0, 0, 4);
    five = &Place(*pieces[2], 2, 0, 5);
    ParkTheRest(pieces, 3);
    app.Step();
    sounds.Clear();
  }
  std::vector<ConnectObject*> pieces;
  ConnectObject* three = nullptr;
  ConnectObject* four = nullptr;
  ConnectObject* five = nullptr;
};

void ExpectPitches(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "sound " << i;
}

TEST_F(ChainSelection, AChainOfThreeLinksWithRisingPitchAndCashesInFor600) {
  Down(*three);
  EXPECT_EQ(ChainNumbers(), Numbers({3}));
  EXPECT_EQ(game->GetSelectObject(), three);
  MoveTo(*four);
  MoveTo(*five);
  EXPECT_EQ(ChainNumbers(), Numbers({3, 4, 5}));
  EXPECT_EQ(game->GetSelectObject(), five);
  ExpectPitches(sounds.Pitches("link_chime"), {1.0f, 1.2f, 1.4f});
  EXPECT_NEAR(game->Pitch(), 1.6f, 1e-5f);

  // The line runs through the chain and on to the finger.
  auto* line = app.Scene().Find("Line")->GetComponent<engine::LineRenderer>();
  MoveTo(engine::Vector2{540, 1400});
  ASSERT_EQ(line->PositionCount(), 4);
  EXPECT_EQ(line->GetPosition(0), three->GetTransform().Position());
  EXPECT_EQ(line->GetPosition(2), five->GetTransform().Position());
  const engine::Vector3 finger = line->GetPosition(3);
  EXPECT_NEAR(finger.x, 0, 1e-4f);
  EXPECT_NEAR(finger.y, (1400.0f - 960.0f) / 192.0f, 1e-4f);

  Up();
  EXPECT_EQ(game->Score(), 600);
  EXPECT_EQ(TextOf("Score"), "600");
  EXPECT_EQ(TextOf("CurrentScore"), "CurrentScore:600");
  EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"100", "200", "300"}));
  EXPECT_EQ(game->DeleteCount(), 3);
  EXPECT_TRUE(game->GetChain().Count() == 0);
  EXPECT_EQ(game->GetSelectObject(), nullptr);
  EXPECT_FLOAT_EQ(game->Pitch(), 1.0f);
  EXPECT_EQ(line->PositionCount(), 0);

  // The cashed pieces shrink where they are, then drop back in with new numbers, at full size.
  app.StepSeconds(0.1f);
  EXPECT_LT(three->GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(three->GetTransform().Position().x, -2.0f);
  app.StepSeconds(0.15f);
  for (ConnectObject* p : {three, four, five}) {
    EXPECT_EQ(p->GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_GE(p->Num, 0);
    EXPECT_LT(p->Num, game->CurrentAlphabetCount());
    EXPECT_EQ(p->GetGameObject().Name(), std::to_string(p->Num));
  }
  // The floating texts are gone half a second after they came.
  app.StepSeconds(0.3f);
  EXPECT_TRUE(FloatingTexts().empty());
}

TEST_F(ChainSelection, FloatingTextsStandWhereTheirPiecesAreOnScreen) {
  Down(*three);
  MoveTo(*four);
  Up();
  engine::GameObject* panel = app.Scene().Find("Floating");
  std::vector<float> xs;
  for (engine::Transform* child : panel->GetTransform().Children())
    if (child->GetGameObject().ActiveSelf()) xs.push_back(child->LocalPosition().x);
  // The panel covers the screen around its centre: a piece at x = -2 world units stands 384 pixels left of it.
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0], -384, 0.5f);
  EXPECT_NEAR(xs[1], 0, 0.5f);
}

TEST_F(ChainSelection, APieceInBetweenBlocksTheLink) {
  // Number 5 sits right behind a 9 as seen from the 4.
  Place(*pieces[3], 1, 0, 9);
  Place(*five, 2, 0, 5);
  app.Step();
  Down(*three);
  MoveTo(*four);
  MoveTo(*five);
  EXPECT_EQ(ChainNumbers(), Numbers({3, 4}));
  // Out of the way, the same 5 links.
  Place(*pieces[3], 1, 3, 9);
  MoveTo(engine::Vector2{540, 1800});
  MoveTo(*five);
  EXPECT_EQ(ChainNumbers(), Numbers({3, 4, 5}));
}

TEST_F(ChainSelection, MovingBackOntoThePreviousPieceTakesTheLastLinkBack) {
  Down(*three);
  MoveTo(*four);
  MoveTo(*five);
  MoveTo(*four);
  EXPECT_EQ(ChainNumbers(), Numbers({3, 4}));
  EXPECT_EQ(game->GetSelectObject(), four);
  EXPECT_NEAR(game->Pitch(), 1.4f, 1e-5f);
  // The next link sounds at the pitch the removed one had.
  MoveTo(*five);
  ExpectPitches(sounds.Pitches("link_chime"), {1.0f, 1.2f, 1.4f, 1.4f});
  // Taking back down to the first piece and lifting scores nothing.
  MoveTo(*four);
  MoveTo(*three);
  EXPECT_EQ(ChainNumbers(), Numbers({3}));
  Up();
  EXPECT_EQ(game->Score(), 0);
}

TEST_F(ChainSelection, PiecesThatDoNotFollowTheSelectionChangeNothing) {
  Place(*pieces[3], 0, 2, 5);   // a 5, but the selection will be the 3
  Place(*pieces[4], 0, -2, 3);  // another 3
  app.Step();
  Down(*three);
  MoveTo(*pieces[3]);
  MoveTo(*pieces[4]);
  MoveTo(*three);  // the selection itself
  EXPECT_EQ(ChainNumbers(), Numbers({3}));
  EXPECT_EQ(sounds.Pitches("link_chime").size(), 1u);
}

TEST_F(ChainSelection, ALonePieceScoresNothingWhenReleased) {
  Down(*three);
  Up();
  EXPECT_EQ(game->Score(), 0);
  EXPECT_EQ(game->GetChain().Count(), 0);
  EXPECT_EQ(game->GetSelectObject(), nullptr);
  EXPECT_FLOAT_EQ(game->Pitch(), 1.0f);
  EXPECT_TRUE(FloatingTexts().empty());
  EXPECT_EQ(game->DeleteCount(), 0);
  // A release with no chain at all changes nothing either.
  app.Down(0, {540, 1800});
  app.Step();
  Up();
  EXPECT_EQ(game->Score(), 0);
}

TEST_F(ChainSelection, ThePanelOfTheTitleKeepsTheFieldFromReacting) {
  game->ChangeState(0);
  app.Step();
  Down(*three);
  EXPECT_EQ(game->GetChain().Count(), 0);
  Up();
}

TEST_F(ChainSelection, TheRangeGrowsOnTheFifteenthClearedPiece) {
  EXPECT_EQ(game->CurrentAlphabetCount(), 4);
  // Four chains of three and one of two: 14 cleared.
  auto cash = [&](int length) {
    Place(*three, -2, 0, 3);
    Place(*four, 0, 0, 4);
    Place(*five, 2, 0, 5);
    app.Step();
    Down(*three);
    MoveTo(*four);
    if (length == 3) MoveTo(*five);
    ASSERT_EQ(game->GetChain().Count(), length);
    Up();
    app.StepSeconds(0.25f);
  };
  for (int i = 0; i < 4; ++i) cash(3);
  cash(2);
  EXPECT_EQ(game->DeleteCount(), 14);
  EXPECT_EQ(game->CurrentAlphabetCount(), 4);
  // The next chain's first piece is the fifteenth: the range grows there, and
  // its two others count towards the next increase.
  cash(3);
  EXPECT_EQ(game->CurrentAlphabetCount(), 5);
  EXPECT_EQ(game->DeleteCount(), 2);
  EXPECT_EQ(game->Score(), 4 * 600 + 300 + 600);
  // A new game starts the range again.
  game->ChangeState(2);
  game->ChangeState(1);
  EXPECT_EQ(game->CurrentAlphabetCount(), 4);
  EXPECT_EQ(game->DeleteCount(), 0);
}

// The drop point away from the origin: first drops and recycled pieces both land around it.
class MovedDropPoint : public ChainTest {
 protected:
  MovedDropPoint() {
    app.LoadText(connect_test::ChainFixture(20, 60, "[30, 40, 0]"));
    game = app.Scene().FindObjectOfType<ConnectBattleGameManager>();
    app.Step();
  }
  static void ExpectAroundTheDropPoint(const ConnectObject& p) {
    const engine::Vector3 at = p.GetTransform().Position();
    EXPECT_GE(at.x, 30 - 2.5f);
    EXPECT_LE(at.x, 30 + 2.5f);
    EXPECT_GE(at.y, 40 - 10.0f);
    EXPECT_LE(at.y, 40 + 10.0f);
    EXPECT_EQ(at.z, 0.0f);
  }
};

TEST_F(MovedDropPoint, FirstDropsAndRecycledPiecesLandAroundIt) {
  auto pieces = Play();
  ASSERT_EQ(pieces.size(), 20u);
  for (ConnectObject* p : pieces) ExpectAroundTheDropPoint(*p);
  // The camera looks at the origin; the chain is drawn there.
  Place(*pieces[0], -2, 0, 1);
  Place(*pieces[1], 0, 0, 2);
  app.Step();
  Down(*pieces[0]);
  MoveTo(*pieces[1]);
  Up();
  app.StepSeconds(0.25f);
  ExpectAroundTheDropPoint(*pieces[0]);
  ExpectAroundTheDropPoint(*pieces[1]);
}

}  // namespace

// Pieces on their way out: cashed pieces shrinking before their recycle, the
// old field shrinking after a new game began, and pieces destroyed while chained.
namespace {

TEST_F(ChainSelection, ACashedPieceCannotJoinAChainUntilItIsRecycled) {
  Down(*three);
  MoveTo(*four);
  Up();
  ASSERT_EQ(game->Score(), 300);
  // The same two again while they shrink: nothing joins, nothing scores.
  Down(*three);
  MoveTo(*four);
  EXPECT_EQ(game->GetChain().Count(), 0);
  Up();
  EXPECT_EQ(game->Score(), 300);
  // Recycled, they play again.
  app.StepSeconds(0.25f);
  Place(*three, -2, 0, 1);
  Place(*four, 0, 0, 2);
  app.Step();
  Down(*three);
  MoveTo(*four);
  Up();
  EXPECT_EQ(game->Score(), 600);
}

TEST_F(ChainSelection, TheOldFieldCannotBeChainedWhileItShrinksAway) {
  game->ChangeState(2);
  game->ChangeState(1);
  // The new pieces out of the way; the old 3, 4 and 5 still stand where they were.
  std::vector<ConnectObject*> fresh;
  for (ConnectObject* p : Pieces())
    if (std::find(pieces.begin(), pieces.end(), p) == pieces.end()) fresh.push_back(p);
  ASSERT_EQ(fresh.size(), 6u);
  ParkTheRest(fresh, 0);
  app.Step();
  Down(*three);
  MoveTo(*four);
  EXPECT_EQ(game->GetChain().Count(), 0);
  // The old pieces go with the finger still down; the frames after read nothing of them.
  app.StepSeconds(0.3f);
  MoveTo(engine::Vector2{540, 1200});
  Up();
  EXPECT_EQ(game->Score(), 0);
  EXPECT_EQ(Pieces().size(), 6u);
}

TEST_F(ChainSelection, AChainDropsADestroyedPieceAndEveryPieceLinkedAfterIt) {
  auto* line = app.Scene().Find("Line")->GetComponent<engine::LineRenderer>();
  Down(*three);
  MoveTo(*four);
  MoveTo(*five);
  // It goes at the end of this frame; the next one finds it gone.
  engine::Destroy(four->GetGameObject());
  app.Step(2);
  EXPECT_EQ(ChainNumbers(), Numbers({3}));
  EXPECT_EQ(game->GetSelectObject(), three);
  EXPECT_NEAR(game->Pitch(), 1.2f, 1e-5f);
  EXPECT_EQ(line->PositionCount(), 2);
  // What is left is a lone piece: lifting the finger scores nothing.
  Up();
  EXPECT_EQ(game->Score(), 0);
  EXPECT_EQ(game->GetChain().Count(), 0);

  // A chain whose only piece goes is empty, and a release then is harmless.
  Down(*three);
  engine::Destroy(three->GetGameObject());
  app.Step(2);
  EXPECT_EQ(game->GetChain().Count(), 0);
  EXPECT_EQ(game->GetSelectObject(), nullptr);
  EXPECT_EQ(line->PositionCount(), 0);
  MoveTo(*five);
  Up();
  EXPECT_EQ(game->Score(), 0);
}

TEST_F(ChainSelection, AReleaseRightAfterAChainedPieceWentCashesWhatIsLeft) {
  Down(*three);
  MoveTo(*four);
  MoveTo(*five);
  // The 5 goes at the end of this frame; the finger lifts in the next.
  engine::Destroy(five->GetGameObject());
  app.Step();
  app.Up(0, ScreenOf(*four));
  app.Step();
  EXPECT_EQ(game->Score(), 300);
  EXPECT_EQ(game->GetChain().Count(), 0);
}

class ClearedField : public ChainTest {
 protected:
  ClearedField() : ChainTest(10) {}
};

TEST_F(ClearedField, APieceCashedJustBeforeANewGameLeavesWithTheOldField) {
  auto pieces = Play();
  Place(*pieces[0], -2, 0, 0);
  Place(*pieces[1], 0, 0, 1);
  ParkTheRest(pieces, 2);
  app.Step();
  Down(*pieces[0]);
  MoveTo(*pieces[1]);
  Up();
  ASSERT_EQ(game->Score(), 300);
  // A new game while the two still shrink towards their recycle.
  app.StepSeconds(0.1f);
  game->ChangeState(2);
  game->ChangeState(1);
  app.StepSeconds(0.5f);
  EXPECT_EQ(Pieces().size(), 10u);
}

}  // namespace
