// The shipped scene drawn headless on the GL backend (Mesa's software GL):
// the title, a game with a chain being drawn, and the result. Each frame is
// checked in memory and kept as a PNG under build/screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/platform/window.h"
#include "engine/physics2d/physics_2d.h"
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
    if (withGl)
      engine::RenderSystem::Get().SetBackend(std::make_unique<engine::GlBackend>(*window));
    else
      engine::RenderSystem::Get().SetBackend(std::make_unique<engine::NullBackend>());
  }
  // Steps `seconds`, drawing only the last frame.
  void Run(float seconds) {
    Draw(false);
    app.StepSeconds(seconds - test_support::TestApp::kFrameTime);
    Draw(true);
    app.Step();
  }

  Image Shoot(const char* name) {
    Image frame = engine::RenderSystem::Get().ReadPixels();
    frame.WritePng(ScreenshotFolder() / name);
    return frame;
  }
  engine::Vector2 ScreenOf(const ConnectObject& p) {
    return engine::Camera::Main()->WorldToScreenPoint(p.GetTransform().Position()).XY();
  }

  inline static engine::Window* window = nullptr;
  connect_test::ConnectApp app;
  ConnectBattleGameManager* game = nullptr;
};

TEST_F(ConnectScreenshots, TitlePlayWithAChainAndResult) {
  app.Step(2);
  {
    Image title = Shoot("connect_title.png");
    ASSERT_EQ(title.Width(), 1080);
    ASSERT_EQ(title.Height(), 1920);
    // The panel covers the middle of the screen; its title and Play button carry white letters.
    EXPECT_FALSE(Near(title.Pixel(540, 1200), kBackground, 4));
    EXPECT_GT(Count(title, 140, 1380, 940, 1500, Whitish), 2000) << "title text";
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
  }

  app.Up(0, {540, 1500});
  Run(56);
  ASSERT_EQ(game->GetStateMachine().GetCurrentState(), ConnectBattleGameState::Result);
  {
    Image result = Shoot("connect_result.png");
    EXPECT_GT(Count(result, 140, 1380, 940, 1500, Whitish), 1500) << "TIME UP";
    EXPECT_GT(Count(result, 300, 1170, 780, 1270, Whitish), 800) << "current score";
    EXPECT_GT(Count(result, 300, 720, 780, 840, Whitish), 300) << "Play again label";
  }
}

}  // namespace
