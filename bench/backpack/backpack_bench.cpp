// One frame of the backpack board on the shipped scene, on the null backend:
// while a 3 x 2 piece is dragged across the grid (the finger moves every
// frame: finger update, the piece's six probes against the 70 cells, the
// repaint and the canvas rebuild), side by side with the same frame while
// nothing is held. Also counts the heap allocations of those frames.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "bench/support/steady_frames.h"
#include "engine/ui/rect_transform.h"
#include "games/backpack/game_manager.h"
#include "tests/games/backpack/backpack_test_support.h"
#include "engine/platform/allocation_counter/allocation_counter.h"

namespace {

// The shipped scene with one more satchel at the end of the starting list,
// on free cells, so that it is the last piece of the tray.
std::string SceneText() {
  std::ifstream in(std::string(PROTOTYPES_ASSETS_DIR) + "/scenes/Backpack.scene.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& object : scene["objects"])
    if (object["name"] == "GameManager")
      object["components"][0]["_startObjects"].push_back(
          {{"Pos", {0, 5}}, {"BackpackObject", {{"asset", "resources/Backpack/Bag/Satchel.asset.json"}}}});
  return scene.dump();
}

struct Board {
  backpack_test::BackpackApp app;
  backpack::GameManager* board = nullptr;

  Board() {
    app.LoadText(SceneText(), "Backpack");
    app.Step();
    board = app.Scene().FindObjectOfType<backpack::GameManager>();
  }
};

// Finger positions that sweep a 3 x 2 piece over the whole grid and a little past its edges.
std::vector<engine::Vector2> Sweep() {
  std::vector<engine::Vector2> path;
  for (int row = 0; row < 9; ++row)
    for (int step = 0; step < 24; ++step) {
      const float x = 20.0f + 44.0f * static_cast<float>(row % 2 == 0 ? step : 23 - step);
      path.push_back({x, 560.0f + 90.0f * static_cast<float>(row)});
    }
  return path;
}

void BM_BackpackDragFrame(benchmark::State& state) {
  Board b;
  // The tray lays its pieces out side by side, the last one drawn on top: press its centre.
  const auto* top =
      static_cast<const engine::RectTransform*>(b.app.Scene().Find("Pile")->GetTransform().Children().back());
  const auto corners = top->GetWorldCorners();
  b.app.Down(0, ((corners[0] + corners[2]) * 0.5f).XY());
  b.app.Step();
  if (!b.board->HeldPiece() || b.board->HeldPiece()->UIRect->SizeDelta() != engine::Vector2{300, 200}) {
    state.SkipWithError("the satchel was not picked up");
    return;
  }
  const std::vector<engine::Vector2> path = Sweep();
  std::size_t next = 0;
  auto move = [&] {
    b.app.Move(0, path[next]);
    next = (next + 1) % path.size();
  };
  for (int i = 0; i < 20; ++i) {  // warm up: every buffer at its size
    move();
    b.app.Step();
  }
  const long before = engine::Allocations();
  long frames = 0;
  for (auto _ : state) {
    move();
    b.app.Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::Allocations() - before) / static_cast<double>(frames);
  if (!b.board->HeldPiece()) state.SkipWithError("the piece was dropped");
}
BENCHMARK(BM_BackpackDragFrame);

void BM_BackpackIdleFrame(benchmark::State& state) {
  Board b;
  bench_support::StepSteadyFrames(state, b.app);
}
BENCHMARK(BM_BackpackIdleFrame);

}  // namespace

BENCHMARK_MAIN();
