// The rope solver's step beside a plain XPBD loop written out by hand over
// the same particles, substeps, constraints and ground contacts (no events,
// no tables, no contact search: the ground is a plane the loop knows):
// 50-particle ropes lying in rows on a box, each held at its first
// particle, bending on, for 50, 200 and 1,000 particles. The loop comes in
// two forms: as the solver worked before (8 substeps, distances and bends
// alone) and with what the solver now does for its accuracy (12 substeps,
// long-range attachments, overlaps undone without speed), so that what the
// accuracy costs any loop stands apart from what the solver adds to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/rope/rope_fixture.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;
constexpr int kPerRope = 50;
constexpr float kSpacing = 0.1f;
constexpr float kRadius = 0.05f;
constexpr float kRowGap = 0.3f;  // rows this far apart never touch

void BM_RopeSolverStep(benchmark::State& state) {
  const int particles = static_cast<int>(state.range(0));
  test_support::TestApp app;
  rope_test::BulletWorld bullet;
  bullet.Box({60, 0.5f, 60}, {0, -0.5f, 0});
  std::vector<rope_test::RopeSetup> ropes;
  for (int row = 0; row * kPerRope < particles; ++row) {
    rope_test::RopeSetup rope;
    rope.count = std::min(kPerRope, particles - row * kPerRope);
    rope.at = {-2.5f, kRadius, row * kRowGap};
    rope.pins = {0};
    rope.bending = true;
    ropes.push_back(rope);
  }
  engine::RopeSolver& solver = rope_test::LoadRopes(app, ropes, &bullet.World);
  solver.ParticleCollisions = false;
  for (int i = 0; i < 100; ++i) solver.Step(kStep);
  for (auto _ : state) solver.Step(kStep);
  state.counters["substeps"] = solver.Substeps;
}
BENCHMARK(BM_RopeSolverStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The hand-written loop. `accurate` adds what the solver's accuracy work adds.
void PlainLoop(benchmark::State& state, bool accurate) {
  const int n = static_cast<int>(state.range(0));
  const int substeps = accurate ? engine::RopeSolver{}.Substeps : 8;
  const float h = kStep / static_cast<float>(substeps);
  const float h2 = h * h;
  const float bendCompliance = 0.001f, friction = 0.5f;
  const Vector3 gravity{0, -9.81f, 0};
  std::vector<Vector3> x(n), v(n), prev(n);
  std::vector<float> w(n, 10);
  struct Link {
    int a, b;
  };
  struct Attach {
    int slot, pin;
    float length;
  };
  std::vector<Link> links;
  std::vector<int> bends;
  std::vector<Attach> attachments;
  for (int i = 0; i < n; ++i) {
    const int row = i / kPerRope, along = i % kPerRope;
    x[i] = {-2.5f + along * kSpacing, kRadius, row * kRowGap};
    if (along == 0) w[i] = 0;
    if (along > 0) links.push_back({i - 1, i});
    if (along > 1) bends.push_back(i - 1);
    if (accurate && along > 0) attachments.push_back({i, i - along, along * kSpacing});
  }
  auto step = [&] {
    for (int s = 0; s < substeps; ++s) {
      for (int i = 0; i < n; ++i) {
        prev[i] = x[i];
        if (w[i] == 0) continue;
        v[i] += gravity * h;
        x[i] += v[i] * h;
      }
      const bool forward = s % 2 == 0;
      const int count = static_cast<int>(links.size());
      for (int k = 0; k < count; ++k) {
        const Link& c = links[forward ? k : count - 1 - k];
        const float wsum = w[c.a] + w[c.b];
        if (wsum == 0) continue;
        const Vector3 d = x[c.b] - x[c.a];
        const float length = d.Magnitude();
        if (length < 1e-9f) continue;
        const Vector3 nrm = d / length;
        const float lambda = -(length - kSpacing) / wsum;
        x[c.a] -= nrm * (w[c.a] * lambda);
        x[c.b] += nrm * (w[c.b] * lambda);
      }
      for (int b : bends) {
        const int a = b - 1, c = b + 1;
        const float wsum = (w[a] + 4 * w[b] + w[c]) / 9;
        if (wsum == 0) continue;
        const Vector3 e = x[b] - (x[a] + x[b] + x[c]) / 3;
        const float length = e.Magnitude();
        if (length < 1e-9f) continue;
        const Vector3 nrm = e / length;
        const float lambda = -length / (wsum + bendCompliance / h2);
        x[a] -= nrm * (w[a] * lambda / 3);
        x[b] += nrm * (2 * w[b] * lambda / 3);
        x[c] -= nrm * (w[c] * lambda / 3);
      }
      for (const Attach& c : attachments) {
        const Vector3 d = x[c.slot] - x[c.pin];
        const float length = d.Magnitude();
        if (length > c.length) x[c.slot] -= d * ((length - c.length) / length);
      }
      for (int i = 0; i < n; ++i) {
        if (w[i] == 0) continue;
        const float depth = kRadius - x[i].y;
        if (depth <= 0) continue;
        x[i].y += depth;
        if (accurate) prev[i].y += std::clamp(kRadius - prev[i].y, 0.0f, depth);
        Vector3 slip = x[i] - prev[i];
        slip.y = 0;
        const float length = slip.Magnitude();
        const float limit = friction * depth;
        x[i] -= length <= limit ? slip : slip * (limit / length);
      }
      for (int i = 0; i < n; ++i)
        if (w[i] != 0) v[i] = (x[i] - prev[i]) / h;
    }
  };
  for (int i = 0; i < 100; ++i) step();
  for (auto _ : state) {
    step();
    benchmark::DoNotOptimize(x.data());
  }
  state.counters["substeps"] = substeps;
}
void BM_PlainXpbdLoopAsBefore(benchmark::State& state) { PlainLoop(state, false); }
void BM_PlainXpbdLoopAccurate(benchmark::State& state) { PlainLoop(state, true); }
BENCHMARK(BM_PlainXpbdLoopAsBefore)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainXpbdLoopAccurate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
