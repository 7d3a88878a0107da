// The four physics and camera scenes as shipped, on the null backend: one
// frame of the Ragdoll scene with the character collapsed on the floor (one
// fixed step: sync, step, write-back, the animator and UI and draw
// collection) set beside stepping the same Bullet world alone, and a steady
// frame of every scene with its heap allocations. The collapsed limbs are
// kept awake in both, so each step does the full work instead of measuring
// sleeping bodies.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "bench/support/steady_frames.h"
#include "engine/physics3d/physics_3d_system.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/ui/button.h"
#include "tests/games/physics/physics_test_support.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr float kStep = 0.02f;

// The Ragdoll scene after a press of Collapse and two seconds on the floor, every limb kept awake.
void Collapse(physics_test::PhysicsApp& app) {
  app.LoadShipped("Ragdoll");
  app.Step(30, kStep);
  app.Get<engine::Button>("Canvas/Collapse").OnClick().Invoke();
  std::vector<engine::Rigidbody*> bodies;
  app.Scene().FindObjectsOfType(bodies);
  for (auto* b : bodies) b->Body()->forceActivationState(DISABLE_DEACTIVATION);
  app.Step(100, kStep);
}

bool LiesOnTheFloor(physics_test::PhysicsApp& app) {
  for (const char* limb : {"Pelvis", "Spine", "Head", "ShinL", "ForearmR"}) {
    const float y = app.At(std::string("Character/") + limb).GetTransform().Position().y;
    if (!(y > -0.05f && y < 0.6f)) return false;
  }
  return true;
}

void BM_RagdollCollapsedBulletStepAlone(benchmark::State& state) {
  physics_test::PhysicsApp app;
  Collapse(app);
  if (!LiesOnTheFloor(app)) state.SkipWithError("the ragdoll did not collapse onto the floor");
  btDiscreteDynamicsWorld& world = engine::Physics3DSystem::Current().DynamicsWorld(app.Scene());
  for (auto _ : state) world.stepSimulation(kStep, 0);
}
BENCHMARK(BM_RagdollCollapsedBulletStepAlone)->Unit(benchmark::kMicrosecond);

void BM_RagdollCollapsedSceneFrame(benchmark::State& state) {
  physics_test::PhysicsApp app;
  Collapse(app);
  if (!LiesOnTheFloor(app)) state.SkipWithError("the ragdoll did not collapse onto the floor");
  const long before = test_support::Allocations();
  long frames = 0;
  for (auto _ : state) {
    app.Step(1, kStep);  // exactly one fixed step
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(test_support::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RagdollCollapsedSceneFrame)->Unit(benchmark::kMicrosecond);

// A steady frame of each scene as a player sees it: the ball rolling and coming back, the ragdoll walking,
// the ship under a held finger, the fitted camera.
void BM_SceneSteadyFrame(benchmark::State& state, const char* scene) {
  physics_test::PhysicsApp app;
  app.LoadShipped(scene);
  if (std::string(scene) == "Ship") {
    app.Down(0, {540, 900});
    app.Step();
    app.Move(0, {700, 1000});
  }
  bench_support::StepSteadyFrames(state, app, 60);
}
BENCHMARK_CAPTURE(BM_SceneSteadyFrame, Ball, "Ball")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneSteadyFrame, Ragdoll, "Ragdoll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneSteadyFrame, Ship, "Ship")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneSteadyFrame, CameraFit, "CameraFit")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
