// A running connect round, a running snake and a backpack board with a
// piece dropped on it, turned from portrait to landscape and back while they
// run: at the next frame every canvas and camera follows the new size and
// the frame passes the matrix's checks, and the game goes on exactly as it
// does when nothing is resized (score, time, chain, pieces, rope particles,
// the eating effect's particles, where the dropped piece lies on the board).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/particles/particle_effect.h"
#include "engine/rope/rope_solver.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "games/connect/connect_battle_game_manager.h"
#include "games/connect/connect_object.h"
#include "games/physics/snake_game_manager.h"
#include "tests/app/sizes/scene_runs.h"

namespace {

using namespace sizes_test;

constexpr ScreenSize kPortrait{1080, 1920};
constexpr ScreenSize kLandscape{1920, 1080};

// What a running game holds, read off the scene; the same in two runs when nothing but the layout differed.
struct GameState {
  std::vector<float> numbers;
  std::vector<std::string> texts;
  bool operator==(const GameState&) const = default;
};

GameState ConnectState(SceneRun& run) {
  GameState s;
  const auto& game = *run.Scene().FindObjectOfType<ConnectBattleGameManager>();
  s.numbers = {static_cast<float>(game.Score()), static_cast<float>(game.GetChain().Count())};
  s.texts = {run.Scene().Find("Time")->GetComponent<engine::Text>()->GetText(),
             run.Scene().Find("Score")->GetComponent<engine::Text>()->GetText()};
  std::vector<ConnectObject*> pieces;
  run.Scene().FindObjectsOfType(pieces);
  for (ConnectObject* p : pieces) {
    const engine::Vector3 at = p->GetTransform().Position();
    s.numbers.insert(s.numbers.end(), {static_cast<float>(p->Num), at.x, at.y});
  }
  return s;
}

GameState SnakeState(SceneRun& run) {
  GameState s;
  s.numbers = {static_cast<float>(run.Scene().FindObjectOfType<SnakeGameManager>()->EatenCount())};
  for (const engine::Vector4& p : run.Scene().FindObjectOfType<engine::RopeSolver>()->Positions())
    s.numbers.insert(s.numbers.end(), {p.x, p.y, p.z});
  std::vector<engine::ParticleEffect*> effects;
  run.Scene().FindObjectsOfType(effects);
  for (engine::ParticleEffect* e : effects) s.numbers.push_back(static_cast<float>(e->AliveCount()));
  s.texts = {run.Scene().Find("Counter")->GetComponent<engine::Text>()->GetText()};
  return s;
}

class Resizing : public SizesWindow<::testing::Test> {
 protected:

  const SceneCase& Case(const std::string& name) {
    for (const SceneCase& c : cases)
      if (c.name == name) return c;
    throw std::out_of_range("no scene case " + name);
  }

  // Plays the scene to its moment, then runs `frames` more, turning the screen to landscape and back when
  // `turn`; gives back the game's state at the end and at the landscape frame, and checks every frame drawn.
  std::pair<GameState, GameState> Play(const std::string& name, bool turn, GameState (*state)(SceneRun&),
                                       void (*afterPlay)(SceneRun&)) {
    SceneRun run(*window, kPortrait, Case(name));
    run.Case().play(run);
    if (afterPlay) afterPlay(run);
    run.Step(10);
    if (turn) window->Resize({kLandscape.width, kLandscape.height});
    engine::Image frame;
    std::vector<std::string> faults = run.DrawAndCheck("turned to landscape", frame);
    if (turn) {
      EXPECT_EQ(frame.Width(), kLandscape.width);
      frame.WritePng(SizesFolder() / (name + "-turned.png"));
    }
    const GameState landscape = state(run);
    run.Step(30);
    if (turn) window->Resize({kPortrait.width, kPortrait.height});
    const std::vector<std::string> back = run.DrawAndCheck("turned back to portrait", frame);
    faults.insert(faults.end(), back.begin(), back.end());
    if (turn) {
      EXPECT_EQ(frame.Width(), kPortrait.width);
      frame.WritePng(SizesFolder() / (name + "-turned-back.png"));
    }
    run.Step(30);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_EQ(run.App().Log().ErrorCount(), 0);
    return {landscape, state(run)};
  }

  // Plays the scene twice, turned and not, expecting the same game at each moment; gives back the turned one's.
  std::pair<GameState, GameState> ExpectTheTurnsToChangeNothing(const std::string& name, GameState (*state)(SceneRun&),
                                                               void (*afterPlay)(SceneRun&)) {
    const auto still = Play(name, false, state, afterPlay);
    const auto turned = Play(name, true, state, afterPlay);
    EXPECT_TRUE(turned.first == still.first) << "in landscape";
    EXPECT_TRUE(turned.second == still.second) << "back in portrait";
    return turned;
  }

  const std::vector<SceneCase> cases = SceneCases();
};

TEST_F(Resizing, AConnectRoundTurnedToLandscapeAndBackKeepsItsScoreTimeChainAndPieces) {
  const auto turned = ExpectTheTurnsToChangeNothing("ConnectBattle", ConnectState, nullptr);
  EXPECT_EQ(turned.first.numbers[1], 2) << "the chain is still held";
}

// The stick let go once the strawberry is eaten; J crawls on through the turns, as a key does at any size.
void CrawlOnJ(SceneRun& run) {
  run.App().Up(0, run.ScreenCentreOf("Joystick"));
  run.App().Key("J", true);
}

TEST_F(Resizing, ASnakeTurnedToLandscapeAndBackKeepsItsCountRopeAndParticles) {
  const auto turned = ExpectTheTurnsToChangeNothing("Snake", SnakeState, CrawlOnJ);
  EXPECT_EQ(turned.first.numbers[0], 1) << "one strawberry eaten";
}

// Where each dropped piece lies over the backpack's board, in the board's own units to a tenth: the same
// at every screen size, since the layout scales the board and what lies on it alike.
GameState DroppedPieces(SceneRun& run) {
  const auto centreAndWidth = [](const engine::GameObject& go) {
    const auto corners = go.GetNode<engine::RectTransform>()->GetWorldCorners();
    return std::pair{((corners[0] + corners[2]) * 0.5f).XY(), corners[2].x - corners[0].x};
  };
  const engine::GameObject& board = *run.Scene().Find("Board");
  const auto [boardCentre, boardWidth] = centreAndWidth(board);
  const float units = board.GetNode<engine::RectTransform>()->SizeDelta().x / boardWidth;
  GameState s;
  for (const char* layer : {"BagLayer", "ItemLayer"})
    for (engine::Transform* piece : run.Scene().Find(layer)->GetTransform().Children()) {
      const engine::Vector2 offset = (centreAndWidth(piece->GetGameObject()).first - boardCentre) * units;
      s.numbers.insert(s.numbers.end(), {std::round(offset.x * 10) / 10, std::round(offset.y * 10) / 10});
    }
  return s;
}

void DropThePiece(SceneRun& run) { run.App().Up(0, run.ScreenCentreOf("Board")); }

TEST_F(Resizing, ABackpackPieceDroppedOnTheBoardStaysOnItsCellsWhenTurned) {
  const auto turned = ExpectTheTurnsToChangeNothing("Backpack", DroppedPieces, DropThePiece);
  EXPECT_EQ(turned.first.numbers.size(), 2u) << "one piece dropped";
}

}  // namespace
