// Cost of the tween library: a frame of 10,000 concurrent scale tweens next
// to a hand-written loop that eases the same 10,000 node scales the same way,
// and heap allocations per frame and per new tween once the pool has grown.
// Allocations are counted by the shared allocation counter.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/test_app.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDuration = 0.5f;
const engine::Vector3 kFrom{1, 1, 1};
const engine::Vector3 kTo{1.05f, 1.05f, 1.05f};

// An app with one scene of kTweens nodes.
struct Stage {
  Stage() {
    app.Load([](engine::Scene&) {});
    nodes.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) nodes.push_back(&app.Scene().CreateObject("Node").GetTransform());
    app.App().GetClock().deltaTime = kFrame;
  }
  test_support::TestApp app;
  std::vector<engine::Transform*> nodes;
};

void SetPerTweenCounters(benchmark::State& state, long allocations, long perIteration) {
  const double items = static_cast<double>(state.iterations()) * static_cast<double>(perIteration);
  state.SetItemsProcessed(static_cast<int64_t>(items));
  state.counters["per_tween"] = benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_iteration"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocs_per_tween"] = static_cast<double>(allocations) / items;
}

// One tween phase of 10,000 endless back-and-forth scale pulses (default ease, OutQuad).
void BM_TweenFrame(benchmark::State& state) {
  Stage stage;
  for (engine::Transform* node : stage.nodes)
    engine::Tweens::Scale(*node, kTo, kDuration).SetLoops(-1, engine::LoopType::Yoyo);
  engine::TweenManager& manager = engine::TweenManager::Current();
  for (int i = 0; i < 10; ++i) manager.AfterUpdate();

  const long before = engine::Allocations();
  for (auto _ : state) manager.AfterUpdate();
  SetPerTweenCounters(state, engine::Allocations() - before, kTweens);
}
BENCHMARK(BM_TweenFrame);

// The same pulses written by hand: per node a position in the loop and a direction.
void BM_HandWrittenFrame(benchmark::State& state) {
  Stage stage;
  std::vector<float> position(kTweens, 0.0f);
  std::vector<char> backwards(kTweens, 0);
  std::vector<engine::Vector3> from(kTweens, kFrom), to(kTweens, kTo);

  const long before = engine::Allocations();
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      position[i] += kFrame;
      if (position[i] >= kDuration) {
        position[i] -= kDuration;
        backwards[i] = !backwards[i];
      }
      float p = position[i] / kDuration;
      if (backwards[i]) p = 1.0f - p;
      const float e = p * (2.0f - p);  // OutQuad
      stage.nodes[i]->SetLocalScale(from[i] * (1.0f - e) + to[i] * e);
    }
    benchmark::ClobberMemory();
  }
  SetPerTweenCounters(state, engine::Allocations() - before, kTweens);
}
BENCHMARK(BM_HandWrittenFrame);

// Making 10,000 tweens with a completion callback after the pool has grown,
// then killing them and letting the tween phase return their records.
void BM_NewTweenAfterWarmUp(benchmark::State& state) {
  Stage stage;
  engine::TweenManager& manager = engine::TweenManager::Current();
  long completed = 0;
  std::vector<engine::Tween> tweens(kTweens);
  auto makeAll = [&] {
    for (int i = 0; i < kTweens; ++i)
      tweens[i] = engine::Tweens::Scale(*stage.nodes[i], engine::Vector3::Zero(), 0.2f).OnComplete([&completed, i] {
        completed += i;
      });
  };
  auto killAll = [&] {
    for (engine::Tween& tween : tweens) tween.Kill();
    manager.AfterUpdate();
  };
  makeAll();
  killAll();

  const long before = engine::Allocations();
  for (auto _ : state) {
    makeAll();
    killAll();
  }
  SetPerTweenCounters(state, engine::Allocations() - before, kTweens);
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_NewTweenAfterWarmUp)->Unit(benchmark::kMicrosecond);

// A floating-text sequence (move joined with a fade, completion callback) per
// node after warm-up, played to its end: three records each.
void BM_NewSequenceAfterWarmUp(benchmark::State& state) {
  Stage stage;
  engine::TweenManager& manager = engine::TweenManager::Current();
  long completed = 0;
  auto playAll = [&] {
    for (int i = 0; i < kTweens; ++i) {
      engine::Transform& node = *stage.nodes[i];
      engine::Tweens::NewSequence()
          .Append(engine::Tweens::MoveLocalY(node, 10, 0.1f).SetRelative())
          .Join(engine::Tweens::Scale(node, engine::Vector3::Zero(), 0.1f).SetEase(engine::Ease::InQuint))
          .OnComplete([&completed, &node] { completed += node.LocalPosition().y > 0 ? 1 : 0; });
    }
    while (manager.ActiveCount() > 0) manager.AfterUpdate();
  };
  playAll();

  const long before = engine::Allocations();
  for (auto _ : state) playAll();
  SetPerTweenCounters(state, engine::Allocations() - before, kTweens);
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_NewSequenceAfterWarmUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
