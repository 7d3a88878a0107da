// The 2D physics around a pile of 75 discs at rest, asleep in Box2D: the
// sync that runs before every step and query when nothing moved, and a whole
// fixed step of the system beside Box2D's own step of the same world. The
// system's step of a world at rest is its sync and its look at every body:
// Box2D's step, which would leave the pile as it was, waits for a change.
// Each disc's object carries a child, as the game's pieces do, so the nodes
// lie apart on the heap.
#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "tests/support/test_app.h"

namespace {

constexpr float kStep = 0.02f;

void BuildPile(engine::Scene& s) {
  auto wall = [&](const char* name, engine::Vector2 at, engine::Vector2 size) {
    auto& go = s.CreateObject(name);
    go.GetTransform().SetPosition({at.x, at.y, 0});
    go.AddComponent<engine::BoxCollider2D>().Size = size;
  };
  wall("Floor", {0, -0.5f}, {16, 1});
  wall("Left", {-8.5f, 5}, {1, 12});
  wall("Right", {8.5f, 5}, {1, 12});
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 15; ++column) {
      auto& disc = s.CreateObject("Disc");
      disc.GetTransform().SetPosition({-7.0f + static_cast<float>(column), 0.5f + static_cast<float>(row), 0});
      disc.AddComponent<engine::CircleCollider2D>().Radius = 0.5f;
      disc.AddComponent<engine::Rigidbody2D>();
      s.CreateObject("Letter", &disc.GetTransform());
    }
}

int AwakeBodies(engine::Physics2DSystem& system) {
  int awake = 0;
  system.ForEachWorld([&](b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() ? 1 : 0;
  });
  return awake;
}

// A pile that came to rest; false when Box2D did not put every body to sleep.
bool RestingPile(test_support::TestApp& app) {
  app.Load(BuildPile);
  app.StepSeconds(10);
  return AwakeBodies(engine::Physics2DSystem::Current()) == 0;
}

void BM_Physics2DSyncRestingPile(benchmark::State& state) {
  test_support::TestApp app;
  if (!RestingPile(app)) state.SkipWithError("the pile did not fall asleep");
  auto& system = engine::Physics2DSystem::Current();
  for (auto _ : state) system.Sync();
}
BENCHMARK(BM_Physics2DSyncRestingPile);

void BM_Physics2DFixedStepRestingPile(benchmark::State& state) {
  test_support::TestApp app;
  if (!RestingPile(app)) state.SkipWithError("the pile did not fall asleep");
  auto& system = engine::Physics2DSystem::Current();
  for (auto _ : state) system.FixedStep(kStep);
  if (AwakeBodies(system) != 0) state.SkipWithError("the pile woke up");
}
BENCHMARK(BM_Physics2DFixedStepRestingPile);

void BM_Physics2DBox2DStepRestingPile(benchmark::State& state) {
  test_support::TestApp app;
  if (!RestingPile(app)) state.SkipWithError("the pile did not fall asleep");
  auto& system = engine::Physics2DSystem::Current();
  for (auto _ : state) system.ForEachWorld([](b2World& world) { world.Step(kStep, 8, 3); });
}
BENCHMARK(BM_Physics2DBox2DStepRestingPile);

}  // namespace

BENCHMARK_MAIN();
