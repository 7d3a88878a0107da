// The shipped scene drawn headless on the GL backend (Mesa's software GL):
// the title, a game with a chain being drawn, the result, and a new field
// falling in. Each frame is checked in memory and kept as a PNG under
// build/screenshots/: the title inside its panel, no piece drawn over the
// top bar, no piece showing through the result panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/transform.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/image.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "games/connect/connect_battle_game_manager.h"
#include "tests/games/connect/connect_test_support.h"

namespace {

using engine::Color32;
using engine::Image;

constexpr Color32 kBackground{23, 26, 41, 255};  // the camera's clear colour

std::filesystem::path ScreenshotFolder() {
  auto folder = std::filesystem::path(PROTOTYPES_ASSETS_DIR).parent_path() / "build" / "screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

bool Near(Color32 a, Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
bool Whitish(Color32 c) { return c.r > 215 && c.g > 215 && c.b > 215; }
// A vivid colour: far from grey.
bool Vivid(Color32 c) {
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi - lo > 90;
}

// The top bar: the time bar and the counters, which no piece may cover (screen pixels from the bottom).
constexpr int kTopBarBottom = 1920 - 258;
// The cards of the title and result panels.
constexpr int kCardLeft = 90, kCardRight = 990, kCardBottom = 300, kCardTop = 1700;
constexpr int kCardRim = 48;  // the card's rounded, shaded rim, left out of the opacity check

// Pixels in the rectangle (screen pixels, lower-left origin) that pass `test`.
template <class Test>
int Count(const Image& frame, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(frame.Pixel(x, y));
  return n;
}

class ConnectScreenshots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window = new engine::Window({.size = {1080, 1920}, .headless = true}); }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }

  ConnectScreenshots() {
    window->MakeCurrent();
    Draw(true);
    app.Load([](engine::Scene& s) { engine::LoadSceneFile(s, "scenes/ConnectBattle.scene.json"); }, "ConnectBattle");
    game = app.Scene().FindObjectOfType<ConnectBattleGameManager>();
  }

  // Software GL is slow at this size: the long stretches of play run on the null backend.
  void Draw(bool withGl) {
    if (withGl) engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(*window));
    else engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>());
  }
  // Steps `seconds`, drawing only the last frame.
  void Run(float seconds) {
    Draw(false);
    app.StepSeconds(seconds - test_support::TestApp::kFrameTime);
    Draw(true);
    app.Step();
  }

  Image Shoot(const char* name) {
    Image frame = engine::RenderSystem::Current().ReadPixels();
    frame.WritePng(ScreenshotFolder() / name);
    return frame;
  }
  // The same frame drawn again with every piece hidden, nothing stepped.
  Image WithoutPieces() {
    std::vector<ConnectObject*> pieces;
    app.Scene().FindObjectsOfType(pieces);
    auto show = [&](bool on) {
      for (ConnectObject* p : pieces) {
        p->GetSpriteRenderer()->SetEnabled(on);
        if (p->GetLetter()) p->GetLetter()->SetEnabled(on);
      }
    };
    show(false);
    engine::RenderSystem::Current().Render();
    Image frame = engine::RenderSystem::Current().ReadPixels();
    show(true);
    engine::RenderSystem::Current().Render();
    return frame;
  }
  // Pixels of the rectangle where two frames differ by more than `tolerance` in a channel.
  static int Differing(const Image& a, const Image& b, int x0, int y0, int x1, int y1, int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += !Near(a.Pixel(x, y), b.Pixel(x, y), tolerance);
    return n;
  }
  // Pieces whose disc reaches into the top bar.
  int PiecesBehindTheTopBar() {
    std::vector<ConnectObject*> pieces;
    app.Scene().FindObjectsOfType(pieces);
    int n = 0;
    for (ConnectObject* p : pieces) {
      const engine::Vector2 s = ScreenOf(*p);
      n += s.y > kTopBarBottom - 40 && s.y < 1920 + 40;
    }
    return n;
  }

  engine::Vector2 ScreenOf(const ConnectObject& p) {
    return engine::Camera::Main()->WorldToScreenPoint(p.GetTransform().Position()).XY();
  }

  inline static engine::Window* window = nullptr;
  connect_test::ConnectApp app;
  ConnectBattleGameManager* game = nullptr;
};

TEST_F(ConnectScreenshots, TitlePlayWithAChainResultAndARefill) {
  app.Step(2);
  {
    Image title = Shoot("connect_title.png");
    ASSERT_EQ(title.Width(), 1080);
    ASSERT_EQ(title.Height(), 1920);
    // The panel covers the middle of the screen; its title and Play button carry white letters.
    EXPECT_FALSE(Near(title.Pixel(540, 1200), kBackground, 4));
    EXPECT_GT(Count(title, 140, 1380, 940, 1500, Whitish), 2000) << "title text";
    // Every letter of the title stands inside the card, clear of its edges.
    EXPECT_EQ(Count(title, 0, 1330, kCardLeft + 20, 1530, Whitish), 0) << "title left of the panel";
    EXPECT_EQ(Count(title, kCardRight - 20, 1330, 1080, 1530, Whitish), 0) << "title right of the panel";
    EXPECT_GT(Count(title, 380, 640, 700, 760, Whitish), 500) << "Play label";
  }

  game->ChangeState(1);
  Run(5);
  // A chain of two resting pieces one number apart, and the finger dragged on past the second.
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  std::vector<engine::RaycastHit2D> hits;
  ConnectObject *from = nullptr, *to = nullptr;
  for (ConnectObject* a : pieces)
    for (ConnectObject* b : pieces) {
      const engine::Vector2 pa = a->GetTransform().Position().XY(), pb = b->GetTransform().Position().XY();
      if (!from && b->Num == a->Num + 1 &&
          engine::Physics2D::RaycastAll(pa, pb - pa, engine::Vector2::Distance(pa, pb), hits) == 2) {
        from = a;
        to = b;
      }
    }
  ASSERT_TRUE(from && to);
  app.Down(0, ScreenOf(*from));
  app.Step();
  app.Move(0, ScreenOf(*to));
  app.Step();
  app.Move(0, {540, 1500});
  Run(0.3f);  // the bounces settle
  {
    Image play = Shoot("connect_play.png");
    // The chained pieces took their colours; the line runs from the second piece up to the finger.
    for (ConnectObject* p : {from, to}) {
      const engine::Vector2 s = ScreenOf(*p);
      const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
      EXPECT_GT(Count(play, x - 50, y - 50, x + 50, y + 50, Vivid), 1500) << "piece " << p->Num;
    }
    const engine::Vector2 a = ScreenOf(*to), b{540, 1500};
    int onLine = 0;
    for (float t = 0.55f; t < 0.95f; t += 0.05f) {
      const engine::Vector2 m = a + (b - a) * t;
      onLine += Count(play, static_cast<int>(m.x) - 3, static_cast<int>(m.y) - 3, static_cast<int>(m.x) + 4,
                      static_cast<int>(m.y) + 4, Whitish) > 0;
    }
    EXPECT_GE(onLine, 7) << "the chain line";
    // The counters stand at the top: the score's and the time's digits.
    EXPECT_GT(Count(play, 50, 1710, 400, 1810, Whitish), 300) << "score";
    EXPECT_GT(Count(play, 780, 1710, 1030, 1810, Whitish), 300) << "time";
    EXPECT_EQ(Differing(play, WithoutPieces(), 0, kTopBarBottom, 1080, 1920, 0), 0) << "a piece over the top bar";
  }

  app.Up(0, {540, 1500});
  Run(56);
  ASSERT_EQ(game->GetStateMachine().GetCurrentState(), ConnectBattleGameState::Result);
  {
    Image result = Shoot("connect_result.png");
    EXPECT_GT(Count(result, 140, 1380, 940, 1500, Whitish), 1500) << "TIME UP";
    EXPECT_GT(Count(result, 300, 1170, 780, 1270, Whitish), 800) << "current score";
    EXPECT_GT(Count(result, 300, 720, 780, 840, Whitish), 300) << "Play again label";
    // The field behind the panel hardly shows: pieces or none, the card looks the same.
    EXPECT_EQ(Differing(result, WithoutPieces(), kCardLeft + kCardRim, kCardBottom + kCardRim, kCardRight - kCardRim,
                        kCardTop - kCardRim, 4),
              0)
        << "pieces show through the result panel";
  }

  // Play again: the old field shrinks away while the new one falls in from behind the top bar.
  game->ChangeState(1);
  Run(0.25f);
  {
    Image refill = Shoot("connect_refill.png");
    EXPECT_GT(PiecesBehindTheTopBar(), 0) << "no piece up there: the check below would prove nothing";
    EXPECT_EQ(Differing(refill, WithoutPieces(), 0, kTopBarBottom, 1080, 1920, 0), 0) << "a piece over the top bar";
    EXPECT_GT(Count(refill, 50, 1710, 400, 1810, Whitish), 100) << "score";
  }
}

}  // namespace
