// One rope solver step for ropes of 50, 200 and 1,000 particles lying on a
// small level (ground, a ramp, low walls, a gap), beside a plain loop that
// only integrates the same particles through the same substeps. Reported per
// particle per substep, with the heap allocations of a steady step.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "tests/support/allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_solver.h"
#include "tests/support/test_app.h"

namespace {

constexpr float kStep = 0.02f;

// The level: the rope lies on the ground in a zig-zag of rows, so that every
// particle touches the ground and rows run by each other.
class Level {
 public:
  Level() {
    Box({20, 0.5f, 20}, {0, -0.5f, 0}, {});                          // ground, top at y = 0
    Box({2, 0.1f, 2}, {0, 0.6f, 12}, btQuaternion({1, 0, 0}, 0.3f));  // ramp
    Box({20, 0.3f, 0.1f}, {0, 0.3f, -20}, {});                       // low walls
    Box({20, 0.3f, 0.1f}, {0, 0.3f, 20}, {});
    Box({0.1f, 0.3f, 20}, {-20, 0.3f, 0}, {});
    Box({2, 0.5f, 2}, {30, -0.5f, 0}, {});  // over the gap between x = 20 and 28
  }
  ~Level() {
    for (auto& o : _objects) World.removeCollisionObject(o.get());
  }

 private:
  void Box(btVector3 half, btVector3 at, btQuaternion turn) {
    if (turn.length2() == 0) turn = btQuaternion::getIdentity();
    _shapes.push_back(std::make_unique<btBoxShape>(half));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(_shapes.back().get());
    o->setWorldTransform(btTransform(turn, at));
    World.addCollisionObject(o.get());
    _objects.push_back(std::move(o));
  }
  btDefaultCollisionConfiguration _config;
  btCollisionDispatcher _dispatcher{&_config};
  btDbvtBroadphase _broadphase;

 public:
  btCollisionWorld World{&_dispatcher, &_broadphase, &_config};

 private:
  std::vector<std::unique_ptr<btCollisionShape>> _shapes;
  std::vector<std::unique_ptr<btCollisionObject>> _objects;
};

engine::RopeSolver& LoadRope(test_support::TestApp& app, Level& level, int particles) {
  app.Load([particles](engine::Scene& s) {
    auto& go = s.CreateObject("Solver");
    go.AddComponent<engine::RopeSolver>();
    auto& rope = s.CreateObject("Snake", &go.GetTransform()).AddComponent<engine::RopeActor>();
    rope.ParticleCount = particles;
    rope.Spacing = 0.1f;
    rope.Radius = 0.05f;
    rope.Bending = true;
  });
  auto& solver = *app.Scene().Find("Solver")->GetComponent<engine::RopeSolver>();
  solver.SetCollisionWorld(&level.World);
  // Lay the rope out in rows of 50 on the ground, each row back the other way.
  const auto positions = solver.Positions();
  const auto& slots = app.Scene().Find("Snake")->GetComponent<engine::RopeActor>()->SolverIndices();
  for (int i = 0; i < particles; ++i) {
    const int row = i / 50, along = i % 50;
    const float x = (row % 2 == 0 ? along : 49 - along) * 0.1f - 2.5f;
    positions[slots[i]] = {x, 0.05f, row * 0.11f - 5, 0};
  }
  return solver;
}

void BM_RopeStep(benchmark::State& state) {
  const int particles = static_cast<int>(state.range(0));
  test_support::TestApp app;
  Level level;
  auto& solver = LoadRope(app, level, particles);
  for (int i = 0; i < 100; ++i) solver.Step(kStep);  // settled; every list at its working size
  // Counted over steps of their own, away from the benchmark loop's own bookkeeping.
  const long before = test_support::Allocations();
  constexpr int kCounted = 50;
  for (int i = 0; i < kCounted; ++i) solver.Step(kStep);
  const long allocations = test_support::Allocations() - before;
  long steps = 0;
  for (auto _ : state) {
    solver.Step(kStep);
    ++steps;
  }
  const double perParticleSubstep = static_cast<double>(particles) * solver.Substeps * static_cast<double>(steps);
  state.counters["ns_per_particle_substep"] =
      benchmark::Counter(perParticleSubstep, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / kCounted;
  state.counters["contacts"] = static_cast<double>(solver.Contacts().size() + solver.ParticleContacts().size());
}
BENCHMARK(BM_RopeStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor under every solver: the same arrays, the same substeps, only
// gravity and the position update.
void BM_PlainIntegrate(benchmark::State& state) {
  const int particles = static_cast<int>(state.range(0));
  const int substeps = engine::RopeSolver{}.Substeps;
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
BENCHMARK(BM_PlainIntegrate)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
