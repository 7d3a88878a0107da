// One frame of the connect game in Play on the shipped scene: 75 pieces at
// rest and a 10-piece chain being drawn (the finger held on the chain's end),
// on the null backend; side by side with stepping the same Box2D world
// alone, and with the debug overlay shown (with it hidden the frame is the plain one: nothing of the
// overlay or the profiler exists then). Frames run at the fixed step, so each holds exactly one physics
// step. Also counts the heap allocations of those frames.
#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/content/scene_file.h"
#include "engine/diagnostics/debug_overlay.h"
#include "engine/diagnostics/frame_profiler.h"
#include "engine/diagnostics/heap_counter.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/render/camera.h"
#include "games/connect/connect_battle_game_manager.h"
#include "tests/games/connect/connect_test_support.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kChain = 10;

// The shipped scene with a play time no benchmark run reaches.
std::string SceneText() {
  std::ifstream in(std::string(PROTOTYPES_ASSETS_DIR) + "/scenes/ConnectBattle.scene.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& object : scene["objects"])
    if (object["name"] == "GameManager") object["components"][0]["_time"] = 1e9;
  return scene.dump();
}

engine::Vector2 ScreenOf(const ConnectObject& p) {
  return engine::Camera::Main()->WorldToScreenPoint(p.GetTransform().Position()).XY();
}

// A path of resting pieces, each in clear sight of the one before, numbered 0, 1, 2, ... by hand.
std::vector<ConnectObject*> NumberAPath(connect_test::ConnectApp& app) {
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  std::vector<engine::RaycastHit2D> hits;
  for (ConnectObject* start : pieces) {
    std::vector<ConnectObject*> path{start};
    while (static_cast<int>(path.size()) < kChain) {
      ConnectObject* next = nullptr;
      const engine::Vector2 at = path.back()->GetTransform().Position().XY();
      for (ConnectObject* p : pieces) {
        if (std::find(path.begin(), path.end(), p) != path.end()) continue;
        const engine::Vector2 to = p->GetTransform().Position().XY();
        if (engine::Vector2::Distance(at, to) > 1.6f) continue;
        if (engine::Physics2D::RaycastAll(at, to - at, engine::Vector2::Distance(at, to), hits) != 2) continue;
        next = p;
        break;
      }
      if (!next) break;
      path.push_back(next);
    }
    if (static_cast<int>(path.size()) == kChain) {
      for (int i = 0; i < kChain; ++i) path[static_cast<std::size_t>(i)]->Initialize(i);
      return path;
    }
  }
  return {};
}

struct PlayingGame {
  connect_test::ConnectApp app;
  ConnectBattleGameManager* game = nullptr;
  std::vector<ConnectObject*> chain;
  engine::Vector2 end;

  // Play, 5 seconds for the pile to settle, then a finger draws the chain and stays on its last piece.
  bool Start() {
    app.LoadText(SceneText(), "ConnectBattle");
    game = app.Scene().FindObjectOfType<ConnectBattleGameManager>();
    app.Step();
    game->ChangeState(1);
    app.StepSeconds(5, kStep);
    chain = NumberAPath(app);
    if (chain.empty()) return false;
    app.Down(0, ScreenOf(*chain.front()));
    app.Step(1, kStep);
    for (std::size_t i = 1; i < chain.size(); ++i) {
      app.Move(0, ScreenOf(*chain[i]));
      app.Step(1, kStep);
    }
    end = ScreenOf(*chain.back());
    app.Step(120, kStep);  // warm up: bounces over, every buffer at its size
    return game->GetChain().Count() == kChain;
  }
  // One frame with the finger wiggling on the chain's last piece.
  void Frame(long i) {
    app.Move(0, end + engine::Vector2{(i & 1) ? 4.0f : -4.0f, 0});
    app.Step(1, kStep);
  }
};

void WakeEveryBody() {
  engine::Physics2DSystem::Current().ForEachWorld([](b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
  });
}

enum class Tools { Off, Overlay };

// `keepAwake`: every body is woken before each frame, as when recycled pieces keep landing on the pile.
// `tools`: the debug overlay shown (and so the frame profiler measuring), or nothing of it, as in a plain run.
void PlayFrame(benchmark::State& state, bool keepAwake, Tools tools = Tools::Off) {
  PlayingGame play;
  if (!play.Start()) {
    state.SkipWithError("no path of 10 pieces in sight of each other");
    return;
  }
  std::optional<engine::FrameProfiler> profiler;
  std::optional<engine::DebugOverlay> overlay;
  if (tools == Tools::Overlay) {
    engine::SetHeapAllocationCounter(&test_support::Allocations);
    profiler.emplace(play.app.App());
    overlay.emplace(*profiler);
    overlay->Show(true);
    play.app.Step(engine::DebugOverlay::kGraphFrames + engine::DebugOverlay::kRefreshFrames, kStep);
  }
  long frames = 0;
  // Warm up: the chain line and the draw list reach their sizes.
  for (int i = 0; i < 10; ++i) play.Frame(frames++);
  frames = 0;
  const long before = test_support::Allocations();
  for (auto _ : state) {
    if (keepAwake) WakeEveryBody();
    play.Frame(frames++);
  }
  const long allocations = test_support::Allocations() - before;
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["chain"] = play.game->GetChain().Count();
}
void BM_ConnectPlayFrame(benchmark::State& state) { PlayFrame(state, false); }
void BM_ConnectPlayFrameAwake(benchmark::State& state) { PlayFrame(state, true); }
void BM_ConnectPlayFrameOverlayShown(benchmark::State& state) { PlayFrame(state, false, Tools::Overlay); }
BENCHMARK(BM_ConnectPlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectPlayFrameAwake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectPlayFrameOverlayShown)->Unit(benchmark::kMicrosecond);

// The world of the frame above, stepped by Box2D alone: as the game leaves it
// (a pile at rest, whose bodies Box2D puts to sleep) and with every body kept
// awake (a pile that recycled pieces keep landing on).
void PhysicsStepAlone(benchmark::State& state, bool keepAwake) {
  PlayingGame play;
  if (!play.Start()) {
    state.SkipWithError("no path of 10 pieces in sight of each other");
    return;
  }
  int awake = 0;
  for (auto _ : state) {
    if (keepAwake) WakeEveryBody();
    engine::Physics2DSystem::Current().ForEachWorld([](b2World& world) { world.Step(kStep, 8, 3); });
  }
  engine::Physics2DSystem::Current().ForEachWorld([&](b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
  });
  state.counters["awake_bodies"] = awake;
}
void BM_ConnectPhysicsStepAlone(benchmark::State& state) { PhysicsStepAlone(state, false); }
void BM_ConnectPhysicsStepAloneAwake(benchmark::State& state) { PhysicsStepAlone(state, true); }
BENCHMARK(BM_ConnectPhysicsStepAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectPhysicsStepAloneAwake)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
