// The whole game on the shipped scene, headless: the field keeps every
// piece in view, a game runs its 60 seconds into Result and saves the best
// score, the buttons start a fresh field or go back to the title, and the
// best score outlives the app. The time counter and the best-score rules are
// checked on the small fixture, where scores are easy to make.
//
// Sections (each opens with a "// ---- name ----" marker):
//   (no marker)     the whole game on the shipped scene
//   on the fixture  the time counter and the best-score rules
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "engine/audio/sound_effect_player.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "engine/render/line_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/storage/save_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "framework/constants.h"
#include "games/connect/letter_sprites.h"
#include "tests/games/connect/chain_fixture.h"
#include "tests/support/recording_sound_player.h"
#include "tests/support/web_skip.h"
#include "widgets/multifunctional_button.h"

namespace {

using connect_test::ChainTest;
using connect_test::ConnectApp;

constexpr float kFieldHalfWidth = 6.7f;  // inner faces of the walls
constexpr float kFloor = -12.0f;         // top of the floor
constexpr float kFieldTop = 9.1f;        // the bottom of the top bar, which hides what is above it
constexpr float kPieceRadius = 0.62f;

void LoadGame(ConnectApp& app) {
  app.Load([](engine::Scene& s) { engine::LoadSceneFile(s, "scenes/ConnectBattle.scene.json"); }, "ConnectBattle");
}

ConnectBattleGameManager& Game(ConnectApp& app) { return *app.Scene().FindObjectOfType<ConnectBattleGameManager>(); }

std::string TextAt(ConnectApp& app, const char* path) {
  engine::GameObject* object = app.Scene().Find("Canvas");
  std::string rest = path;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string name = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    engine::GameObject* next = nullptr;
    for (engine::Transform* child : object->GetTransform().Children())
      if (child->GetGameObject().Name() == name) next = &child->GetGameObject();
    if (!next) return "(no " + name + ")";
    object = next;
  }
  return object->GetComponent<engine::Text>()->GetText();
}

engine::Vector2 ScreenOf(const engine::Vector3& world) {
  return engine::Camera::Main()->WorldToScreenPoint(world).XY();
}

// Two resting pieces one number apart with nothing between them; false when the field has none.
bool FindLink(ConnectApp& app, ConnectObject*& from, ConnectObject*& to) {
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  std::vector<engine::RaycastHit2D> hits;
  for (ConnectObject* a : pieces)
    for (ConnectObject* b : pieces) {
      if (b->Num != a->Num + 1) continue;
      const engine::Vector2 pa = a->GetTransform().Position().XY(), pb = b->GetTransform().Position().XY();
      if (engine::Physics2D::RaycastAll(pa, pb - pa, engine::Vector2::Distance(pa, pb), hits) != 2) continue;
      from = a;
      to = b;
      return true;
    }
  return false;
}

// Draws a two-piece chain with a finger and lifts it, a frame each, each frame made by `step`; the score it made.
template <class Step>
int CashALink(ConnectApp& app, Step step) {
  ConnectObject *from = nullptr, *to = nullptr;
  if (!FindLink(app, from, to)) return 0;
  const int before = Game(app).Score();
  app.Down(0, ScreenOf(from->GetTransform().Position()));
  step();
  app.Move(0, ScreenOf(to->GetTransform().Position()));
  step();
  app.Up(0, ScreenOf(to->GetTransform().Position()));
  step();
  return Game(app).Score() - before;
}
int CashALink(ConnectApp& app) {
  return CashALink(app, [&] { app.Step(); });
}

TEST(ConnectGame, SeventyFivePiecesDropIntoTheFieldAndStayInView) {
  ConnectApp app;
  LoadGame(app);
  app.Step();
  Game(app).ChangeState(1);
  app.StepSeconds(5);
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  ASSERT_EQ(pieces.size(), 75u);
  const engine::Camera& camera = *engine::Camera::Main();
  for (ConnectObject* p : pieces) {
    const engine::Vector3 at = p->GetTransform().Position();
    SCOPED_TRACE("piece at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    EXPECT_LT(std::fabs(at.x), kFieldHalfWidth - kPieceRadius + 0.05f);
    EXPECT_GT(at.y, kFloor + kPieceRadius - 0.05f);
    EXPECT_LT(at.y, kFieldTop - kPieceRadius);
    const engine::Vector3 v = camera.WorldToViewportPoint(at);
    EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1);
    EXPECT_GE(p->Num, 0);
    EXPECT_LT(p->Num, 4);
    ASSERT_NE(p->GetLetter(), nullptr);
    ASSERT_NE(p->GetLetter()->GetSprite(), nullptr);
    EXPECT_EQ(p->GetLetter()->GetSprite()->Name(), "letter " + ConnectObject::Letter(p->Num));
  }
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

// Play's first frame only places and shows what the scene made as it loaded:
// the pieces of the drop (hidden until then), their letters, the sound
// device. The next game's pieces are made while the result shows.
TEST(ConnectGame, WhatPlayNeedsIsMadeWhileTheSceneLoads) {
  ConnectApp app;
  LoadGame(app);
  app.Step();
  EXPECT_NE(app.App().Find<engine::SoundEffectPlayer>(), nullptr) << "the sound device opens before any sound";
  EXPECT_EQ(LetterSprites::Current().Made(), GameSystem::Constants::Alphabet.size());
  const auto& waiting = app.Scene().Find("SpawnPoint")->GetTransform().Children();
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  EXPECT_TRUE(pieces.empty()) << "nothing of the drop shows, falls or takes a touch on the title";
  ASSERT_EQ(waiting.size(), 75u);

  Game(app).ChangeState(1);
  app.Step();
  EXPECT_EQ(waiting.size(), 75u) << "entering Play made no piece";
  app.Scene().FindObjectsOfType(pieces);
  EXPECT_EQ(pieces.size(), 75u);

  Game(app).ChangeState(2);
  app.StepSeconds(1);
  EXPECT_EQ(waiting.size(), 150u) << "the next game's pieces wait beside the pile";
  Game(app).ChangeState(1);
  app.StepSeconds(1);
  EXPECT_EQ(waiting.size(), 75u) << "the old pile went, and the second drop made no piece either";
  pieces.clear();
  app.Scene().FindObjectsOfType(pieces);
  EXPECT_EQ(pieces.size(), 75u);
  EXPECT_EQ(LetterSprites::Current().Made(), GameSystem::Constants::Alphabet.size());
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

// The Box2D bodies in the scene's world, and how many fixtures they carry.
std::set<const b2Body*> WorldBodies(int& fixtures) {
  std::set<const b2Body*> bodies;
  fixtures = 0;
  engine::Physics2DSystem::Current().ForEachWorld([&](b2World& world) {
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      bodies.insert(b);
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    }
  });
  return bodies;
}

// The drop's physics is made with its pieces, switched off: entering Play
// makes no body and no fixture, it switches on those that wait, for the
// first game as the scene loaded and for the next as the result showed.
TEST(ConnectGame, EnteringPlaySwitchesOnBodiesMadeBeforehandAndMakesNone) {
  ConnectApp app;
  LoadGame(app);
  app.StepSeconds(0.1f);  // the walls build at the first step
  for (int game = 0; game < 2; ++game) {
    SCOPED_TRACE(game == 0 ? "the first game" : "the next game");
    int fixturesBefore = 0;
    const std::set<const b2Body*> before = WorldBodies(fixturesBefore);
    Game(app).ChangeState(1);
    app.StepSeconds(0.05f);  // up to the drop's first physics step
    int fixturesAfter = 0;
    EXPECT_EQ(WorldBodies(fixturesAfter), before) << "entering Play made or destroyed a body";
    EXPECT_EQ(fixturesAfter, fixturesBefore) << "entering Play made or destroyed a fixture";
    std::vector<ConnectObject*> pieces;
    app.Scene().FindObjectsOfType(pieces);
    int dropped = 0;
    for (ConnectObject* p : pieces) {
      if (p->GetTransform().LocalScale().x < 1) continue;  // the last game's, shrinking away
      const b2Body* body = p->GetComponent<engine::Rigidbody2D>()->Body();
      ASSERT_NE(body, nullptr);
      EXPECT_TRUE(before.count(body));
      EXPECT_TRUE(body->IsEnabled() && body->IsAwake());
      ++dropped;
    }
    EXPECT_EQ(dropped, 75);
    app.StepSeconds(2);
    Game(app).ChangeState(2);
    app.StepSeconds(1);
  }
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

// The highest point of the pile: the top of its highest piece, leaving out `except`.
float PileTop(ConnectApp& app, const std::vector<ConnectObject*>& except = {}) {
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  float top = kFloor;
  for (ConnectObject* p : pieces)
    if (std::find(except.begin(), except.end(), p) == except.end())
      top = std::max(top, p->GetTransform().Position().y + kPieceRadius);
  return top;
}

TEST(ConnectGame, ThePileFillsAtMostTwoThirdsOfTheFieldAndRefillsFallOntoIt) {
  ConnectApp app;
  LoadGame(app);
  app.Step();
  Game(app).ChangeState(1);
  // A new field starts above where the pile will stand, and settles into the lower part.
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  ASSERT_EQ(pieces.size(), 75u);
  float lowest = 1e9f;
  for (ConnectObject* p : pieces) lowest = std::min(lowest, p->GetTransform().Position().y - kPieceRadius);
  app.StepSeconds(5);
  const float twoThirds = kFloor + (kFieldTop - kFloor) * 2 / 3;
  const float pile = PileTop(app);
  EXPECT_LE(pile, twoThirds);
  EXPECT_GT(lowest, pile) << "a new piece appears inside the pile";

  // Cashed pieces drop back in from above the pile, not inside it.
  for (int chain = 0; chain < 3; ++chain) {
    ConnectObject *from = nullptr, *to = nullptr;
    ASSERT_TRUE(FindLink(app, from, to));
    ASSERT_GT(CashALink(app), 0);
    const float restTop = PileTop(app, {from, to});
    int frames = 0;
    while (from->GetTransform().LocalScale().x < 1 && frames++ < 30) app.Step();
    ASSERT_EQ(from->GetTransform().LocalScale().x, 1.0f) << "recycled";
    for (ConnectObject* p : {from, to}) EXPECT_GT(p->GetTransform().Position().y - kPieceRadius, restTop);
    app.StepSeconds(3);
  }
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

// Letters read on every palette colour and on grey: white, ringed by a dark
// rim all round, untinted, and drawn above the chain line, which runs above the discs.
TEST(ConnectGame, LettersAreWhiteOnADarkRimAndTheChainLineRunsUnderThem) {
  ConnectApp app;
  LoadGame(app);
  app.Step();
  Game(app).ChangeState(1);
  app.Step();
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  ASSERT_FALSE(pieces.empty());
  const ConnectObject& piece = *pieces.front();
  const engine::SpriteRenderer& letter = *piece.GetLetter();
  const engine::SpriteRenderer& disc = *piece.GetSpriteRenderer();
  const auto* line = app.Scene().Find("ChainLine")->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(letter.GetColor(), engine::Color::White());
  EXPECT_GT(line->SortingOrder(), disc.SortingOrder());
  EXPECT_GT(letter.SortingOrder(), line->SortingOrder());

  for (int num : {0, 7, 25, 26}) {
    SCOPED_TRACE(ConnectObject::Letter(num));
    const engine::Image& picture = LetterSprites::Current().For(ConnectObject::Letter(num))->GetTexture()->Pixels();
    auto white = [](engine::Color32 c) { return c.a == 255 && c.r >= 240 && c.g >= 240 && c.b >= 240; };
    auto dark = [](engine::Color32 c) { return c.a >= 200 && c.r <= 40 && c.g <= 40 && c.b <= 50; };
    int core = 0, leaks = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        if (!white(picture.Pixel(x, y))) continue;
        ++core;
        // Walking out of the letter in any direction crosses the rim before anything see-through.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          bool rim = false;
          for (int px = x, py = y; px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height();
               px += dx, py += dy) {
            const engine::Color32 c = picture.Pixel(px, py);
            if (dark(c)) rim = true;
            if (c.a < 128) break;
          }
          leaks += !rim;
        }
      }
    EXPECT_GT(core, 100);
    EXPECT_EQ(leaks, 0);
  }
}

// The title fits its panel on phones and tablets, tall and wide.
TEST(ConnectGame, TheTitleFitsInsideItsPanelAtEverySupportedSize) {
  ConnectApp app;
  LoadGame(app);
  engine::GameObject* panel = app.Scene().Find("TitlePanel");
  ASSERT_NE(panel, nullptr);
  engine::Text* title = nullptr;
  const engine::RectTransform* card = nullptr;
  for (engine::Transform* child : panel->GetTransform().Children()) {
    if (child->GetGameObject().Name() == "Title") title = child->GetGameObject().GetComponent<engine::Text>();
    if (child->GetGameObject().Name() == "Backdrop") card = dynamic_cast<const engine::RectTransform*>(child);
  }
  ASSERT_TRUE(title && card);
  const auto& box = dynamic_cast<const engine::RectTransform&>(title->GetTransform());
  for (engine::Vector2Int size : {engine::Vector2Int{1080, 1920},
                                  {720, 1280},
                                  {1080, 2400},
                                  {1440, 3200},
                                  {1200, 1920},
                                  {1536, 2048},
                                  {480, 800}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>(size));
    app.Step();
    // The drawn text, centred in its box, and the card, both in the canvas's units and around the panel's centre.
    const engine::Vector2 drawn = title->RenderedSize();
    const engine::Vector3 at = box.LocalPosition();
    const engine::Rect cardRect = card->GetRect();
    const engine::Vector3 cardAt = card->LocalPosition();
    constexpr float kMargin = 30;
    EXPECT_GT(drawn.x, 0);
    EXPECT_LE(at.x + drawn.x / 2, cardAt.x + cardRect.width / 2 - kMargin);
    EXPECT_GE(at.x - drawn.x / 2, cardAt.x - cardRect.width / 2 + kMargin);
    EXPECT_LE(at.y + drawn.y / 2, cardAt.y + cardRect.height / 2 - kMargin);
    EXPECT_LE(drawn.y, box.GetRect().height);
  }
}

TEST(ConnectGame, AGameRunsOutIntoResultSavesTheBestAndPlaysAgainOnAFreshField) {
  ConnectApp app;
  LoadGame(app);
  app.Step();
  EXPECT_EQ(TextAt(app, "TitlePanel/HighScore"), "HighScore:0");
  // The title's Play button, at the middle of the screen 260 units down.
  app.Tap({540, 960 - 260});
  ASSERT_EQ(Game(app).GetStateMachine().GetCurrentState(), ConnectBattleGameState::Play);
  app.StepSeconds(5);
  int score = 0;
  for (int tries = 0; tries < 3 && score == 0; ++tries) score = CashALink(app);
  ASSERT_GT(score, 0) << "no two resting pieces one number apart in sight";

  app.StepSeconds(54.0f);
  EXPECT_EQ(Game(app).GetStateMachine().GetCurrentState(), ConnectBattleGameState::Play);
  app.StepSeconds(1.5f);
  EXPECT_EQ(Game(app).GetStateMachine().GetCurrentState(), ConnectBattleGameState::Result);
  EXPECT_EQ(engine::SaveStore::Load("HighScore", -1), score);
  EXPECT_EQ(TextAt(app, "ResultPanel/HighScore"), "HighScore:" + std::to_string(score));
  EXPECT_EQ(TextAt(app, "TitlePanel/HighScore"), "HighScore:" + std::to_string(score));
  EXPECT_EQ(TextAt(app, "ResultPanel/CurrentScore"), "CurrentScore:" + std::to_string(score));
  EXPECT_EQ(TextAt(app, "Hud/Time"), "00:00");
  auto* result = app.Scene().Find("ResultPanel")->GetComponent<engine::CanvasGroup>();
  EXPECT_TRUE(result->BlocksRaycasts());
  EXPECT_NEAR(result->Alpha(), 0.9f, 1e-4f);

  // Play again: the old pieces shrink away and go, a new field of 75 drops in.
  std::vector<ConnectObject*> oldPieces;
  app.Scene().FindObjectsOfType(oldPieces);
  std::vector<engine::Handle<ConnectObject>> old(oldPieces.begin(), oldPieces.end());
  app.Tap({540, 960 - 180});
  ASSERT_EQ(Game(app).GetStateMachine().GetCurrentState(), ConnectBattleGameState::Play);
  EXPECT_EQ(Game(app).Score(), 0);
  EXPECT_EQ(TextAt(app, "Hud/Score"), "0");
  app.StepSeconds(0.3f);
  for (const auto& h : old) EXPECT_FALSE(h);
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  EXPECT_EQ(pieces.size(), 75u);
  EXPECT_FALSE(result->BlocksRaycasts());
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

// A round as a player meets it, counted on the calling thread (OpenAL's and
// the file writer's threads allocate on their own schedule): once the drop
// has landed, its frames allocate nothing, with links sounding at rising
// pitches, chains cashed in, the counter and bar running down, the best
// score saved as time runs out and the result panel showing for the first
// time. The tap on Play and the drop it starts allocate nothing of our own;
// all they allocate is Box2D's, which grows its proxy tree and its pair and
// contact pools for 75 new bodies through malloc and offers no way to make
// that room ahead. The result's later frames are left out: they make the
// next game's pieces a few at a time. The log is not kept, as in a player's app.
TEST(ConnectGame, APlayedRoundAllocatesNothingOnItsFramesAfterTheDrop) {
  // Box2D grows its contact pool whenever a pile holds more contacts than ever before; this seed's pile on the
  // desktop stays within what the drop made room for, and the web's floats settle another pile.
  PROTOTYPES_SKIP_ON_THE_WEB("pile settling exactly as the desktop's (its floats differ)");
  auto options = test_support::QuietOptions();
  options.captureLog = false;
  ConnectApp app(options);
  engine::SaveStore::Save("HighScore", 1);  // a returning player's best, which the round beats
  LoadGame(app);
  app.Step(10);  // the title shows, the first physics steps make the field's walls
  // The tap on Play and the drop: of ours (operator new) nothing; Box2D's pools grow through malloc.
  const long ourBefore = engine::NewAllocations();
  app.Tap({540, 960 - 260});  // the title's Play button
  ASSERT_EQ(Game(app).GetStateMachine().GetCurrentState(), ConnectBattleGameState::Play);
  app.Step(3);
  EXPECT_EQ(engine::NewAllocations() - ourBefore, 0);
  long allocations = 0;
  auto playing = [&] { return Game(app).GetStateMachine().GetCurrentState() == ConnectBattleGameState::Play; };
  // Frames of play, up to the one in which time runs out and the result shows.
  auto countedStep = [&] {
    const bool counted = playing();
    const long before = engine::ThreadAllocations();
    app.Step();
    if (counted) allocations += engine::ThreadAllocations() - before;
  };
  int chains = 0;
  while (playing()) {
    chains += CashALink(app, countedStep) > 0;
    for (int i = 0; i < 30; ++i) countedStep();
  }
  EXPECT_GT(chains, 10);
  EXPECT_EQ(Game(app).HighScore(), engine::SaveStore::Load("HighScore", 0));
  EXPECT_GT(Game(app).HighScore(), 1);
  EXPECT_EQ(allocations, 0);
}

TEST(ConnectGame, TheTitleButtonOfTheResultGoesBackToTheTitle) {
  ConnectApp app;
  LoadGame(app);
  app.Step();
  Game(app).ChangeState(1);
  Game(app).ChangeState(2);
  app.StepSeconds(0.3f);
  app.Tap({540, 960 - 380});
  EXPECT_EQ(Game(app).GetStateMachine().GetCurrentState(), ConnectBattleGameState::Title);
  app.StepSeconds(0.3f);
  auto* title = app.Scene().Find("TitlePanel")->GetComponent<engine::CanvasGroup>();
  EXPECT_TRUE(title->BlocksRaycasts());
  EXPECT_NEAR(title->Alpha(), 0.9f, 1e-4f);
}

TEST(ConnectGame, ThePlayButtonPulsesOnTheTitleAndEveryButtonPressesDownAndClicks) {
  ConnectApp app;
  test_support::RecordingSoundPlayer sounds;
  LoadGame(app);
  app.Step();
  engine::Transform& play = app.Scene().Find("PlayButton")->GetTransform();
  float lo = 10, hi = 0;
  for (int i = 0; i < 42; ++i) {  // one pulse
    app.Step();
    lo = std::min(lo, play.LocalScale().x);
    hi = std::max(hi, play.LocalScale().x);
  }
  EXPECT_NEAR(lo, 0.9f, 2e-3f);
  EXPECT_NEAR(hi, 1.05f, 2e-3f);

  // Each button, on the screen it belongs to: pressed it shrinks, released it clicks.
  struct Press {
    const char* button;
    ConnectBattleGameState screen;
    float y;
  } presses[] = {{"PlayButton", ConnectBattleGameState::Title, 960 - 260},
                 {"PlayAgainButton", ConnectBattleGameState::Result, 960 - 180},
                 {"TitleButton", ConnectBattleGameState::Result, 960 - 380}};
  int clicks = 0;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.button);
    Game(app).ChangeState(static_cast<int>(p.screen));
    app.StepSeconds(0.3f);
    auto* button = app.Scene().Find(p.button)->GetComponent<MultifunctionalButton>();
    ASSERT_NE(button, nullptr);
    button->StopAnimation();  // the Play button's pulse would hide the press
    app.Down(0, {540, p.y});
    app.StepSeconds(0.25f);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 0.88f, 1e-3f);
    app.Up(0, {540, p.y});
    app.Step();
    EXPECT_EQ(sounds.Pitches("click").size(), static_cast<std::size_t>(++clicks));
  }
}

TEST(ConnectGame, TheBestScoreOutlivesTheApp) {
  const auto dataDir = std::filesystem::temp_directory_path() / ("connect-best-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  auto options = test_support::QuietOptions();
  options.dataDir = dataDir;
  int score = 0;
  {
    ConnectApp first(options);
    LoadGame(first);
    first.Step();
    Game(first).ChangeState(1);
    first.StepSeconds(5);
    for (int tries = 0; tries < 3 && score == 0; ++tries) score = CashALink(first);
    ASSERT_GT(score, 0);
    first.StepSeconds(56);
    ASSERT_EQ(Game(first).GetStateMachine().GetCurrentState(), ConnectBattleGameState::Result);
  }
  {
    ConnectApp second(options);
    LoadGame(second);
    second.Step();
    EXPECT_EQ(Game(second).HighScore(), score);
    EXPECT_EQ(TextAt(second, "TitlePanel/HighScore"), "HighScore:" + std::to_string(score));
  }
  std::filesystem::remove_all(dataDir);
}

// ---- on the fixture ----

class TimeLimit : public ChainTest {
 protected:
  TimeLimit() : ChainTest(6, 3) {}
  float Bar() { return app.Scene().Find("Bar")->GetComponent<engine::Slider>()->Value(); }
};

TEST_F(TimeLimit, TheCounterAndBarRunDownAndALongLastFrameShowsZero) {
  Play();
  app.Step();
  EXPECT_EQ(TextOf("Time"), "00:03");
  EXPECT_GT(Bar(), 0.99f);
  app.StepSeconds(1.0f);
  EXPECT_EQ(TextOf("Time"), "00:02");
  app.StepSeconds(1.2f);
  EXPECT_EQ(TextOf("Time"), "00:01");
  EXPECT_NEAR(Bar(), 1 - 2.2f / 3, 0.02f);
  // A frame of two and a half seconds carries the timer far past its limit.
  app.Step(1, 2.5f);
  EXPECT_EQ(game->GetStateMachine().GetCurrentState(), ConnectBattleGameState::Result);
  EXPECT_EQ(TextOf("Time"), "00:00");
  EXPECT_LT(Bar(), 0.01f);
  // Nothing ticks after the end.
  app.StepSeconds(1);
  EXPECT_EQ(TextOf("Time"), "00:00");
}

TEST_F(TimeLimit, AChainOpenAtTheEndStaysUntilTheNextGame) {
  auto pieces = Play();
  Place(*pieces[0], -2, 0, 0);
  Place(*pieces[1], 0, 0, 1);
  ParkTheRest(pieces, 2);
  app.Step();
  Down(*pieces[0]);
  MoveTo(*pieces[1]);
  app.StepSeconds(3.2f);
  ASSERT_EQ(game->GetStateMachine().GetCurrentState(), ConnectBattleGameState::Result);
  Up();
  EXPECT_EQ(game->GetChain().Count(), 2);
  EXPECT_EQ(game->Score(), 0);
  game->ChangeState(1);
  EXPECT_EQ(game->GetChain().Count(), 0);
}

// A play time of zero or less: the first frame that moves time ends the game.
class NoPlayTime : public ChainTest, public ::testing::WithParamInterface<float> {
 protected:
  NoPlayTime() : ChainTest(6, GetParam()) {}
  float Bar() { return app.Scene().Find("Bar")->GetComponent<engine::Slider>()->Value(); }
};

TEST_P(NoPlayTime, EndsTheGameOnTheFirstFrameThatMovesTime) {
  Play();
  // A frame of no time ends nothing, and the bar stays a number it can show.
  app.Step(1, 0.0f);
  EXPECT_EQ(game->GetStateMachine().GetCurrentState(), ConnectBattleGameState::Play);
  EXPECT_TRUE(std::isfinite(Bar())) << Bar();
  EXPECT_GE(Bar(), 0.0f);
  EXPECT_LE(Bar(), 1.0f);
  app.Step();
  EXPECT_EQ(game->GetStateMachine().GetCurrentState(), ConnectBattleGameState::Result);
  EXPECT_EQ(TextOf("Time"), "00:00");
  EXPECT_TRUE(std::isfinite(Bar())) << Bar();
  EXPECT_LE(Bar(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, NoPlayTime, ::testing::Values(0.0f, -5.0f));

class States : public ChainTest {};

TEST_F(States, ChangeStateTakesOnlyTheGamesThreeStates) {
  for (int num : {3, -1, 100}) {
    EXPECT_THROW(game->ChangeState(num), std::out_of_range) << num;
    EXPECT_EQ(game->GetStateMachine().GetCurrentState(), ConnectBattleGameState::Title);
  }
  game->ChangeState(1);
  EXPECT_EQ(game->GetStateMachine().GetCurrentState(), ConnectBattleGameState::Play);
}

class BestScore : public ChainTest {
 protected:
  // A game of one chain of `length` pieces (0: no chain) against a saved best of `saved`.
  void PlayAgainst(int saved, int length) {
    if (saved >= 0) engine::SaveStore::Save("HighScore", saved);
    app.LoadText(connect_test::ChainFixture(6, 3));
    game = app.Scene().FindObjectOfType<ConnectBattleGameManager>();
    app.Step();
    auto pieces = Play();
    for (int i = 0; i < 3; ++i) Place(*pieces[static_cast<std::size_t>(i)], -2.0f + 2.0f * static_cast<float>(i), 0, i);
    ParkTheRest(pieces, 3);
    app.Step();
    if (length > 0) {
      Down(*pieces[0]);
      for (int i = 1; i < length; ++i) MoveTo(*pieces[static_cast<std::size_t>(i)]);
      Up();
    }
    app.StepSeconds(3.2f);
    ASSERT_EQ(game->GetStateMachine().GetCurrentState(), ConnectBattleGameState::Result);
  }
};

TEST_F(BestScore, TheBestIsRaisedAndSavedOnlyWhenBeaten) {
  struct Case {
    int saved;  // -1: nothing saved
    int chain;
    int best;
  };
  const Case cases[] = {
      {-1, 0, 0},                      // no score: nothing is saved
      {2500, 0, 2500}, {500, 3, 600},  // beaten: raised and saved
      {600, 3, 600},                   // equalled: unchanged
      {700, 3, 700},   {-1, 2, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("saved " + std::to_string(c.saved) + ", chain of " + std::to_string(c.chain));
    engine::CurrentSaveFile().Clear();
    PlayAgainst(c.saved, c.chain);
    EXPECT_EQ(game->HighScore(), c.best);
    EXPECT_EQ(engine::SaveStore::Load("HighScore", -1), c.saved < 0 && c.best == 0 ? -1 : c.best);
    EXPECT_EQ(TextOf("CurrentScore"), "CurrentScore:" + std::to_string(c.chain * (c.chain + 1) / 2 * 100));
  }
}

TEST_F(BestScore, ASavedBestShowsAtOnceAndIsNotWrittenAgain) {
  engine::SaveStore::Save("HighScore", 4500);
  engine::CurrentSaveFile().WaitForWrites();  // saves reach the disk off the game's thread
  const auto file = engine::CurrentSaveFile().Path();
  const auto written = std::filesystem::last_write_time(file);
  app.LoadText(connect_test::ChainFixture());
  app.Step();
  game = app.Scene().FindObjectOfType<ConnectBattleGameManager>();
  EXPECT_EQ(game->HighScore(), 4500);
  std::vector<engine::GameObject*> texts;
  int shown = 0;
  for (const char* panel : {"Title", "Result"})
    for (engine::Transform* child : app.Scene().Find(panel)->GetTransform().Children())
      if (child->GetGameObject().Name() == "Best")
        shown += child->GetGameObject().GetComponent<engine::Text>()->GetText() == "HighScore:4500";
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

}  // namespace
