// The rope snake on the shipped Snake level, loaded through the app's own
// registration: one solver step for ropes of 50, 200 and 1,000 particles
// lying on the level's ground (colliders from the scene's 3D physics world,
// brought up to date in the step), reported per particle per substep with
// the heap allocations of a steady step; beside it a plain loop that only
// integrates as many particles through as many substeps; the whole frame
// of a 50-particle snake crawling and steering on the null backend; and the
// headline, the shipped level played whole as it ships, on its own input
// script (steering at each strawberry in turn, the last up the ramp), frame
// by frame with the median, 99th percentile and worst frame and the
// allocations of every frame after the load (its first frame included),
// and beside them each frame's fastest time over five more plays; log lines
// are not kept, as in the player's app.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/registration.h"
#include "bench/support/frame_stats.h"
#include "bench/support/player_options.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_solver.h"
#include "games/physics/snake_game_manager.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

constexpr float kStep = 0.02f;

// The level's file with the snake made `particles` long.
std::string LevelWith(int particles) {
  std::ifstream in(std::string(PROTOTYPES_ASSETS_DIR) + "/scenes/Snake.scene.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  const std::string key = "\"particleCount\": ";
  const auto at = s.find(key);
  if (at == std::string::npos) return s;
  const auto end = s.find_first_of(",}", at);
  s.replace(at + key.size(), end - at - key.size(), std::to_string(particles));
  return s;
}

// The app's types are registered once per app, before the first load.
engine::RopeActor& LoadLevel(test_support::TestApp& app, int particles) {
  app.Load([text = LevelWith(particles)](engine::Scene& s) { engine::LoadSceneText(s, "Snake.scene.json", text); },
           "Snake");
  return *app.Scene().Find("Snake")->GetComponent<engine::RopeActor>();
}

void BM_SnakeLevelRopeStep(benchmark::State& state) {
  const int particles = static_cast<int>(state.range(0));
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  engine::RopeActor& rope = LoadLevel(app, particles);
  engine::RopeSolver& solver = *rope.Solver();
  // Rows of 50 on the open ground, each back the other way, so every particle touches the ground and rows run by each other.
  const auto positions = solver.Positions();
  for (int i = 0; i < particles; ++i) {
    const int row = i / 50, along = i % 50;
    const float x = (row % 2 == 0 ? along : 49 - along) * rope.Spacing - 4.0f;
    positions[rope.SolverIndices()[i]] = {x, rope.Radius, row * (2 * rope.Radius + 0.03f) - 5, 0};
  }
  for (int i = 0; i < 100; ++i) solver.Step(kStep);  // settled; every list at its working size
  const long before = engine::Allocations();
  constexpr int kCounted = 50;
  for (int i = 0; i < kCounted; ++i) solver.Step(kStep);
  const long allocations = engine::Allocations() - before;
  long steps = 0;
  for (auto _ : state) {
    solver.Step(kStep);
    ++steps;
  }
  state.counters["ns_per_particle_substep"] =
      benchmark::Counter(static_cast<double>(particles) * solver.Substeps * static_cast<double>(steps),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / kCounted;
  state.counters["contacts"] = static_cast<double>(solver.Contacts().size() + solver.ParticleContacts().size());
}
BENCHMARK(BM_SnakeLevelRopeStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor under every solver: as many particles, as many substeps, only gravity and the position update.
void BM_SnakeLevelPlainIntegrate(benchmark::State& state) {
  const int particles = static_cast<int>(state.range(0));
  // As many substeps as the level's solver takes, which need not be the default.
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  const int substeps = LoadLevel(app, particles).Solver()->Substeps;
  std::vector<engine::Vector4> x(particles), v(particles);
  std::vector<float> w(particles, 10);
  const float h = kStep / static_cast<float>(substeps);
  long steps = 0;
  for (auto _ : state) {
    for (int s = 0; s < substeps; ++s)
      for (int i = 0; i < particles; ++i) {
        if (w[i] == 0) continue;
        v[i].y -= 9.81f * h;
        x[i].x += v[i].x * h, x[i].y += v[i].y * h, x[i].z += v[i].z * h;
      }
    benchmark::DoNotOptimize(x.data());
    ++steps;
  }
  state.counters["ns_per_particle_substep"] =
      benchmark::Counter(static_cast<double>(particles) * substeps * static_cast<double>(steps),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SnakeLevelPlainIntegrate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole frame (at 60 frames a second, so a fixed step most frames) of a
// 50-particle snake held on J with the stick pushed: the solver step, the
// 3D physics step and triggers, the game's pushes, the tube and the draw list.
void BM_SnakeFrame(benchmark::State& state) {
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  auto begin = [&] {
    LoadLevel(app, 50);
    app.Key("J", true);
    app.Down(0, {250, 320});
    app.Step();
    app.Move(0, {290, 460});
    app.Step(30);
  };
  auto end = [&] {
    app.Key("J", false);
    app.Up(0, {290, 460});
    app.Step();
  };
  begin();
  // Counted over frames of their own, away from the reloads below.
  const long before = engine::Allocations();
  constexpr int kCounted = 120;
  app.Step(kCounted);
  state.counters["allocs_per_frame"] = static_cast<double>(engine::Allocations() - before) / kCounted;
  long frames = 0;
  for (auto _ : state) {
    app.Step();
    // Back to the start every 3 s, so that the snake crawls on the ground rather than into a wall.
    if (++frames % 180 == 0) {
      state.PauseTiming();
      end();
      begin();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_SnakeFrame)->Unit(benchmark::kMicrosecond);

// The level's own input script, as the app plays it: each event applied
// before the frame it names, 720 frames at 60 a second, by which time the
// three strawberries are eaten. The first play is the headline; on a shared
// machine its worst frame is often another program's, so the level is played
// kPlays times more and each frame's fastest time is reported beside it
// (fastest_*): what the frame itself costs.
constexpr int kLevelFrames = 720;
constexpr int kPlays = 5;

// Plays the level once from its load; `step` runs each frame after the load frame. Gives the strawberries eaten.
template <class Step>
int PlayLevel(const nlohmann::json& script, const std::string& level, Step&& step) {
  test_support::TestApp app(bench_support::PlayerOptions());
  app::RegisterAllTypes(app.App());
  app.Load([&](engine::Scene& s) { engine::LoadSceneText(s, "Snake.scene.json", level); }, "Snake");
  // The scene's first frame belongs to its load: it readies what the level draws with.
  app.Step(1, 1.0f / 60.0f);
  std::size_t next = 0;
  for (int frame = 1; frame < kLevelFrames; ++frame) {
    for (; next < script.size() && script[next]["frame"].get<int>() <= frame; ++next) {
      const nlohmann::json& e = script[next];
      const std::string phase = e["phase"];
      if (e.contains("key")) {
        app.Key(e["key"].get<std::string>(), phase == "down");
        continue;
      }
      const int finger = e["finger"];
      const engine::Vector2 at{e["x"].get<float>(), e["y"].get<float>()};
      if (phase == "down") app.Down(finger, at);
      else if (phase == "move") app.Move(finger, at);
      else app.Up(finger, at);
    }
    step(frame, [&] { app.Step(1, 1.0f / 60.0f); });
  }
  return app.Scene().FindObjectOfType<SnakeGameManager>()->EatenCount();
}

void BM_SnakeScriptedLevel(benchmark::State& state) {
  std::ifstream in(std::string(PROTOTYPES_ASSETS_DIR) + "/input/snake.json");
  const nlohmann::json script = nlohmann::json::parse(in);
  std::ifstream file(std::string(PROTOTYPES_ASSETS_DIR) + "/scenes/Snake.scene.json");
  std::stringstream text;
  text << file.rdbuf();
  const std::string level = text.str();
  for (auto _ : state) {
    bench_support::FrameStats stats(kLevelFrames);
    state.counters["eaten"] = PlayLevel(script, level, [&](int, auto&& frame) { stats.Measure(frame); });
    stats.Report(state);
    std::vector<double> fastest(kLevelFrames - 1, 1e300);
    for (int play = 0; play < kPlays; ++play)
      PlayLevel(script, level, [&](int index, auto&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        fastest[static_cast<std::size_t>(index - 1)] = std::min(fastest[static_cast<std::size_t>(index - 1)], us);
      });
    const auto worst = std::max_element(fastest.begin(), fastest.end());
    std::vector<double> sorted = fastest;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    state.counters["fastest_p50_us"] = median;
    state.counters["fastest_p99_us"] = sorted[static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
    state.counters["fastest_max_us"] = *worst;
    state.counters["fastest_worst_vs_median"] = *worst / median;
    state.counters["fastest_worst_frame"] = static_cast<double>(worst - fastest.begin());
  }
}
BENCHMARK(BM_SnakeScriptedLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
