// Frames of the connect game on the shipped scene and the null backend,
// measured so that they cannot flatter:
//   - a whole round: chains drawn and released on a script until time runs
//     out, the frames a player meets; the headline;
//   - a chain of 10 pieces held on a pile at rest (Box2D puts it to sleep,
//     and a world at rest is not stepped), with the real play time of 60 s,
//     so the once-a-second timer text redraws fall inside the measured frames;
//   - the same with every body kept awake, as when recycled pieces keep
//     landing on the pile;
//   - beside them, the Box2D step of the same world alone, timed once the
//     pile has settled, and a lean frame written by hand that does the same
//     visible work (read the bodies, build the sprite quads sorted by texture
//     and the chain's line), with the Box2D step when the pile is kept awake,
//     as the real frame steps only then.
// Every case reports the median, 99th percentile and worst frame in
// microseconds (p50_us, p99_us, max_us) and the allocations of the measured
// frames, counted at the malloc level so the C libraries count too. The
// short cases run five times over, each on a fresh game, and report the
// median of those runs, so a busy machine's bursts weigh less.
// BENCH_SLOW_FRAMES=1 lists the frames slower than three medians.
// The two older cases with a play time no run reaches stay for comparison,
// and beside the plain one a frame with the debug overlay shown (hidden,
// nothing of the overlay or its profiler exists, so the plain frame is that).
#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "bench/support/frame_stats.h"
#include "bench/support/player_options.h"
#include "engine/core/transform.h"
#include "engine/diagnostics/debug_overlay.h"
#include "engine/diagnostics/frame_profiler.h"
#include "engine/diagnostics/heap_counter.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/vertex.h"
#include "games/connect/connect_battle_game_manager.h"
#include "tests/games/connect/connect_test_support.h"
#include "engine/platform/allocation_counter/allocation_counter.h"

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame
constexpr int kChain = 10;

std::string SceneText(float playTime) {
  std::ifstream in(std::string(PROTOTYPES_ASSETS_DIR) + "/scenes/ConnectBattle.scene.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& object : scene["objects"])
    if (object["name"] == "GameManager") object["components"][0]["_time"] = playTime;
  return scene.dump();
}

engine::Vector2 ScreenOf(const ConnectObject& p) {
  return engine::Camera::Main()->WorldToScreenPoint(p.GetTransform().Position()).XY();
}

// A path of `length` resting pieces, each in clear sight of the one before,
// numbered 0, 1, 2, ... by hand so that the game takes it as a chain.
std::vector<ConnectObject*> NumberAPath(connect_test::ConnectApp& app, int length) {
  std::vector<ConnectObject*> pieces;
  app.Scene().FindObjectsOfType(pieces);
  std::vector<engine::RaycastHit2D> hits;
  for (ConnectObject* start : pieces) {
    if (start->GetTransform().LocalScale().x < 0.99f) continue;  // shrinking away
    std::vector<ConnectObject*> path{start};
    while (static_cast<int>(path.size()) < length) {
      ConnectObject* next = nullptr;
      const engine::Vector2 at = path.back()->GetTransform().Position().XY();
      for (ConnectObject* p : pieces) {
        if (std::find(path.begin(), path.end(), p) != path.end()) continue;
        if (p->GetTransform().LocalScale().x < 0.99f) continue;
        const engine::Vector2 to = p->GetTransform().Position().XY();
        if (engine::Vector2::Distance(at, to) > 1.6f) continue;
        if (engine::Physics2D::RaycastAll(at, to - at, engine::Vector2::Distance(at, to), hits) != 2) continue;
        next = p;
        break;
      }
      if (!next) break;
      path.push_back(next);
    }
    if (static_cast<int>(path.size()) == length) {
      for (int i = 0; i < length; ++i) path[static_cast<std::size_t>(i)]->Initialize(i);
      return path;
    }
  }
  return {};
}

int AwakeBodies() {
  int awake = 0;
  engine::Physics2DSystem::Current().ForEachWorld([&](b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
  });
  return awake;
}

void WakeEveryBody() {
  engine::Physics2DSystem::Current().ForEachWorld([](b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
  });
}

struct PlayingGame {
  connect_test::ConnectApp app;
  ConnectBattleGameManager* game = nullptr;
  std::vector<ConnectObject*> chain;
  engine::Vector2 end;

  // Play, 5 seconds for the pile to settle, then a finger draws the chain and stays on its last piece.
  bool Start(float playTime) {
    app.LoadText(SceneText(playTime), "ConnectBattle");
    game = app.Scene().FindObjectOfType<ConnectBattleGameManager>();
    app.Step();
    game->ChangeState(1);
    app.StepSeconds(5, kStep);
    chain = NumberAPath(app, kChain);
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

enum class Tools { Off, Overlay };

// `keepAwake`: every body is woken before each frame, as when recycled pieces keep landing on the pile.
// `tools`: the debug overlay shown (and so the frame profiler measuring), or nothing of it, as in a plain run.
void ChainHeld(benchmark::State& state, float playTime, bool keepAwake, Tools tools = Tools::Off) {
  PlayingGame play;
  if (!play.Start(playTime)) {
    state.SkipWithError("no path of 10 pieces in sight of each other");
    return;
  }
  std::optional<engine::FrameProfiler> profiler;
  std::optional<engine::DebugOverlay> overlay;
  if (tools == Tools::Overlay) {
    engine::SetHeapAllocationCounter(&engine::Allocations);
    profiler.emplace(play.app.App());
    overlay.emplace(*profiler);
    overlay->Show(true);
    play.app.Step(engine::DebugOverlay::kGraphFrames + engine::DebugOverlay::kRefreshFrames, kStep);
  }
  long frames = 0;
  // Warm up: the chain line and the draw list reach their sizes; a resting pile falls asleep.
  for (int i = 0; i < 10; ++i) play.Frame(frames++);
  for (int i = 0; !keepAwake && AwakeBodies() > 0 && i < 500; ++i) play.Frame(frames++);
  bench_support::FrameStats stats(static_cast<std::size_t>(state.max_iterations));
  long awakeSum = 0;
  for (auto _ : state) {
    if (keepAwake) WakeEveryBody();
    stats.Measure([&] { play.Frame(frames++); });
    if (!keepAwake) {
      state.PauseTiming();
      awakeSum += AwakeBodies();
      state.ResumeTiming();
    }
  }
  stats.Report(state);
  state.counters["chain"] = play.game->GetChain().Count();
  if (!keepAwake) state.counters["awake_bodies_mean"] = static_cast<double>(awakeSum) / static_cast<double>(frames);
  if (play.game->GetStateMachine().GetCurrentState() != ConnectBattleGameState::Play)
    state.SkipWithError("the round ended inside the measured frames");
}

// The headline: a chain held on a sleeping pile over 30 s of a 60 s round, 30 timer redraws among the frames.
void BM_ConnectChainHeldPileAsleep(benchmark::State& state) { ChainHeld(state, 60, false); }
BENCHMARK(BM_ConnectChainHeldPileAsleep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
void BM_ConnectChainHeldPileAwake(benchmark::State& state) { ChainHeld(state, 60, true); }
BENCHMARK(BM_ConnectChainHeldPileAwake)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The earlier cases: a play time no run reaches, so the timer text hardly ever changes.
void BM_ConnectPlayFrame(benchmark::State& state) { ChainHeld(state, 1e9f, false); }
void BM_ConnectPlayFrameAwake(benchmark::State& state) { ChainHeld(state, 1e9f, true); }
void BM_ConnectPlayFrameOverlayShown(benchmark::State& state) { ChainHeld(state, 1e9f, false, Tools::Overlay); }
BENCHMARK(BM_ConnectPlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectPlayFrameAwake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectPlayFrameOverlayShown)->Unit(benchmark::kMicrosecond);

// The world of the frames above, stepped by Box2D alone: as the game leaves it
// (a pile at rest, whose bodies Box2D puts to sleep) and with every body kept awake.
void PhysicsStepAlone(benchmark::State& state, bool keepAwake) {
  PlayingGame play;
  if (!play.Start(60)) {
    state.SkipWithError("no path of 10 pieces in sight of each other");
    return;
  }
  auto step = [] { engine::Physics2DSystem::Current().ForEachWorld([](b2World& world) { world.Step(kStep, 8, 3); }); };
  // Timed on a pile that has settled, as the frames beside it are.
  for (int i = 0; !keepAwake && AwakeBodies() > 0 && i < 1000; ++i) step();
  bench_support::FrameStats stats(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    if (keepAwake) WakeEveryBody();
    stats.Measure(step);
  }
  stats.Report(state);
  state.counters["awake_bodies"] = AwakeBodies();
}
void BM_ConnectPhysicsStepAlone(benchmark::State& state) { PhysicsStepAlone(state, false); }
void BM_ConnectPhysicsStepAloneAwake(benchmark::State& state) { PhysicsStepAlone(state, true); }
BENCHMARK(BM_ConnectPhysicsStepAlone)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ConnectPhysicsStepAloneAwake)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The visible work of a chain-held frame, written by hand: read every body's
// pose, build one world-space quad per sprite of the scene, sort the quads by
// texture, and build the chain's line of kChain + 1 points as a ribbon; with
// `keepAwake`, every body woken before each frame and the Box2D step first.
void LeanFrame(benchmark::State& state, bool keepAwake) {
  PlayingGame play;
  if (!play.Start(60)) {
    state.SkipWithError("no path of 10 pieces in sight of each other");
    return;
  }
  struct Sprite {
    const engine::Texture* texture;
    b2Body* body;  // null for the static walls
    engine::Vector2 at, half;
    float angle;
  };
  std::vector<engine::SpriteRenderer*> renderers;
  play.app.Scene().FindObjectsOfType(renderers);
  std::vector<Sprite> sprites;
  for (engine::SpriteRenderer* r : renderers) {
    b2Body* body = nullptr;
    if (auto* piece = r->GetGameObject().GetComponentInParent<engine::Rigidbody2D>()) body = piece->Body();
    const engine::Vector2 lo = r->LocalMin(), hi = r->LocalMax();
    sprites.push_back(
        {r->GetSprite()->GetTexture().get(), body, r->GetTransform().Position().XY(), (hi - lo) * 0.5f, 0});
  }
  struct Quad {
    const engine::Texture* texture;
    std::array<engine::Vertex, 4> v;
  };
  std::vector<Quad> quads(sprites.size());
  std::vector<Quad*> order(sprites.size());
  std::vector<engine::Vertex> line(2 * (kChain + 1));
  std::vector<engine::Vector3> points(kChain + 1);
  bench_support::FrameStats stats(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    if (keepAwake) WakeEveryBody();
    stats.Measure([&] {
      if (keepAwake)
        engine::Physics2DSystem::Current().ForEachWorld([](b2World& world) { world.Step(kStep, 8, 3); });
      for (std::size_t i = 0; i < sprites.size(); ++i) {
        Sprite& s = sprites[i];
        if (s.body) {
          s.at = {s.body->GetPosition().x, s.body->GetPosition().y};
          s.angle = s.body->GetAngle();
        }
        const float c = std::cos(s.angle), n = std::sin(s.angle);
        const engine::Vector2 x{c * s.half.x, n * s.half.x}, y{-n * s.half.y, c * s.half.y};
        const engine::Color32 white{255, 255, 255, 255};
        Quad& q = quads[i];
        q.texture = s.texture;
        q.v[0] = {{s.at.x - x.x - y.x, s.at.y - x.y - y.y, 0}, white, {0, 0}};
        q.v[1] = {{s.at.x - x.x + y.x, s.at.y - x.y + y.y, 0}, white, {0, 1}};
        q.v[2] = {{s.at.x + x.x + y.x, s.at.y + x.y + y.y, 0}, white, {1, 1}};
        q.v[3] = {{s.at.x + x.x - y.x, s.at.y + x.y - y.y, 0}, white, {1, 0}};
        order[i] = &q;
      }
      std::sort(order.begin(), order.end(), [](const Quad* a, const Quad* b) { return a->texture < b->texture; });
      for (int i = 0; i < kChain; ++i)
        points[static_cast<std::size_t>(i)] = play.chain[static_cast<std::size_t>(i)]->GetTransform().Position();
      points[kChain] = points[kChain - 1] + engine::Vector3{0.1f, 0, 0};
      for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vector3 a = points[i > 0 ? i - 1 : 0], b = points[std::min(i + 1, points.size() - 1)];
        engine::Vector3 side{a.y - b.y, b.x - a.x, 0};
        side = side * (0.05f / std::max(1e-6f, side.Magnitude()));
        line[2 * i] = {points[i] + side, {255, 255, 255, 255}, {0, 0}};
        line[2 * i + 1] = {points[i] - side, {255, 255, 255, 255}, {0, 1}};
      }
      benchmark::DoNotOptimize(order.data());
      benchmark::DoNotOptimize(line.data());
    });
  }
  stats.Report(state);
  state.counters["sprites"] = static_cast<double>(sprites.size());
}
void BM_ConnectLeanFrame(benchmark::State& state) { LeanFrame(state, false); }
void BM_ConnectLeanFrameAwakeWithStep(benchmark::State& state) { LeanFrame(state, true); }
BENCHMARK(BM_ConnectLeanFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ConnectLeanFrameAwakeWithStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A whole round of 60 s at 60 frames a second, as a player plays it: after
// the drop, every second and a half a chain of 3 to 6 pieces is drawn (one
// piece every 4 frames), held for half a second and released; the cashed
// pieces shrink and drop back onto the pile. Entering Play (the drop of 75
// new pieces) counts as the first frame. Stops when the result screen comes.
// Log lines are not kept, as in the player's app.
void BM_ConnectRound(benchmark::State& state) {
  constexpr float kFrame = 1.0f / 60.0f;
  for (auto _ : state) {
    connect_test::ConnectApp app(bench_support::PlayerOptions());
    app.LoadText(SceneText(60), "ConnectBattle");
    auto* game = app.Scene().FindObjectOfType<ConnectBattleGameManager>();
    app.Step(10, kFrame);
    bench_support::FrameStats stats(60 * 62);
    stats.Measure([&] {
      game->ChangeState(1);
      app.Step(1, kFrame);
    });
    int chains = 0, length = 3;
    long frame = 0;
    std::vector<ConnectObject*> path;
    std::size_t next = 0;
    int holdUntil = 0;
    auto playing = [&] { return game->GetStateMachine().GetCurrentState() == ConnectBattleGameState::Play; };
    while (playing()) {
      ++frame;
      const long cycle = frame % 90;  // 1.5 s
      if (cycle == 0 && path.empty() && frame > 120) {
        path = NumberAPath(app, length);  // the script's own search, between frames
        next = 0;
        if (!path.empty()) app.Down(0, ScreenOf(*path[next++]));
      } else if (!path.empty() && next < path.size() && cycle % 4 == 0) {
        app.Move(0, ScreenOf(*path[next++]));
        if (next == path.size()) holdUntil = static_cast<int>(frame) + 30;
      } else if (!path.empty() && next == path.size() && frame == holdUntil) {
        app.Up(0, ScreenOf(*path.back()));
        path.clear();
        ++chains;
        length = 3 + chains % 4;
      } else if (!path.empty() && next == path.size()) {
        app.Move(0, ScreenOf(*path.back()) + engine::Vector2{(frame & 1) ? 3.0f : -3.0f, 0});
      }
      stats.Measure([&] { app.Step(1, kFrame); });
    }
    stats.Report(state);
    state.counters["chains"] = chains;
    state.counters["score"] = game->Score();
  }
}
BENCHMARK(BM_ConnectRound)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
