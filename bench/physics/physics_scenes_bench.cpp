// The four physics and camera scenes as shipped, on the null backend: one
// frame of the Ragdoll scene with the character collapsed on the floor (one
// fixed step: sync, step, write-back, the animator and UI and draw
// collection) set beside stepping the same Bullet world alone, and a steady
// frame of every scene with its heap allocations. The collapsed limbs are
// kept awake in both, so each step does the full work instead of measuring
// sleeping bodies; the steady frames say how many draw calls and mesh
// copies the GL backend would make of them. The Ball, Ragdoll and Ship frames of exactly one fixed
// step each stand beside their Bullet worlds' steps alone, and the Ship's
// frame beside a loop that only hands over its draw calls: each mesh
// renderer's mesh, material and placement, grouped by material and mesh.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "bench/support/steady_frames.h"
#include "engine/core/transform.h"
#include "engine/physics3d/physics_3d_system.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "tests/games/physics/physics_test_support.h"
#include "engine/platform/allocation_counter/allocation_counter.h"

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
  const long before = engine::Allocations();
  long frames = 0;
  for (auto _ : state) {
    app.Step(1, kStep);  // exactly one fixed step
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::Allocations() - before) / static_cast<double>(frames);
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
  const auto& backend = static_cast<const engine::NullBackend&>(engine::RenderSystem::Current().Backend());
  state.counters["draw_calls"] = static_cast<double>(backend.LastDrawCallCount());
  state.counters["mesh_copies"] = static_cast<double>(backend.LastInstanceCount());
}
BENCHMARK_CAPTURE(BM_SceneSteadyFrame, Ball, "Ball")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneSteadyFrame, Ragdoll, "Ragdoll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneSteadyFrame, Ship, "Ship")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneSteadyFrame, CameraFit, "CameraFit")->Unit(benchmark::kMicrosecond);

// A scene as a player sees it (see BM_SceneSteadyFrame), after a second of play.
void Play(physics_test::PhysicsApp& app, const char* scene) {
  app.LoadShipped(scene);
  if (std::string(scene) == "Ship") {
    app.Down(0, {540, 900});
    app.Step();
    app.Move(0, {700, 1000});
  }
  app.Step(60);
}

// A frame of exactly one fixed step, beside the step alone below.
void BM_SceneOneStepFrame(benchmark::State& state, const char* scene) {
  physics_test::PhysicsApp app;
  Play(app, scene);
  const long before = engine::Allocations();
  long frames = 0;
  for (auto _ : state) {
    app.Step(1, kStep);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK_CAPTURE(BM_SceneOneStepFrame, Ball, "Ball")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneOneStepFrame, Ragdoll, "Ragdoll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneOneStepFrame, Ship, "Ship")->Unit(benchmark::kMicrosecond);

void BM_SceneBulletStepAlone(benchmark::State& state, const char* scene) {
  physics_test::PhysicsApp app;
  Play(app, scene);
  btDiscreteDynamicsWorld& world = engine::Physics3DSystem::Current().DynamicsWorld(app.Scene());
  for (auto _ : state) world.stepSimulation(kStep, 0);
}
BENCHMARK_CAPTURE(BM_SceneBulletStepAlone, Ball, "Ball")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneBulletStepAlone, Ragdoll, "Ragdoll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneBulletStepAlone, Ship, "Ship")->Unit(benchmark::kMicrosecond);

// What the Ship's frame hands a GPU at the least: for every mesh renderer
// its mesh, material and placement, grouped by material and mesh, counted
// into draw calls; nothing else of the frame.
void BM_ShipDrawCallsOnly(benchmark::State& state) {
  physics_test::PhysicsApp app;
  Play(app, "Ship");
  std::vector<engine::MeshRenderer*> renderers;
  app.Scene().FindObjectsOfType(renderers);
  struct Call {
    const engine::Material* material;
    const engine::Mesh* mesh;
    engine::Matrix4x4 toWorld;
  };
  std::vector<Call> calls(renderers.size());
  long drawCalls = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < renderers.size(); ++i)
      calls[i] = {renderers[i]->SharedMaterial().get(), renderers[i]->GetMesh().get(),
                  renderers[i]->GetTransform().LocalToWorldMatrix()};
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) {
      return std::tie(a.material, a.mesh) < std::tie(b.material, b.mesh);
    });
    drawCalls = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
      drawCalls += i == 0 || calls[i].material != calls[i - 1].material || calls[i].mesh != calls[i - 1].mesh;
    benchmark::DoNotOptimize(calls.data());
  }
  state.counters["renderers"] = static_cast<double>(renderers.size());
  state.counters["draw_calls"] = static_cast<double>(drawCalls);
}
BENCHMARK(BM_ShipDrawCallsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
