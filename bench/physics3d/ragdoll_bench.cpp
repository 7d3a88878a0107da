// A ragdoll-sized Bullet world: eleven capsule and sphere limbs joined by
// character and hinge joints, collapsed on a floor inside a trigger and kept awake. Stepping
// the Bullet world alone is set beside a whole app frame of one fixed step
// (sync, step, write-back, triggers), with the heap allocations of that frame.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "tests/support/allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/character_joint.h"
#include "engine/physics3d/hinge_joint.h"
#include "engine/physics3d/physics_3d_system.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "tests/support/test_app.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;

struct Limb {
  const char* name;
  const char* parent;  // joined to this limb at its top end
  Vector3 at;
  float length;  // 0: a sphere (the head)
  bool hinge;
};

constexpr Limb kLimbs[] = {
    {"Pelvis", nullptr, {0, 1.0f, 0}, 0.3f, false},     {"Spine", "Pelvis", {0, 1.35f, 0}, 0.4f, false},
    {"Head", "Spine", {0, 1.7f, 0}, 0, false},          {"UpperArmL", "Spine", {-0.3f, 1.3f, 0}, 0.3f, false},
    {"ForearmL", "UpperArmL", {-0.3f, 1.0f, 0}, 0.3f, true}, {"UpperArmR", "Spine", {0.3f, 1.3f, 0}, 0.3f, false},
    {"ForearmR", "UpperArmR", {0.3f, 1.0f, 0}, 0.3f, true},  {"ThighL", "Pelvis", {-0.15f, 0.65f, 0}, 0.4f, false},
    {"ShinL", "ThighL", {-0.15f, 0.25f, 0}, 0.4f, true},     {"ThighR", "Pelvis", {0.15f, 0.65f, 0}, 0.4f, false},
    {"ShinR", "ThighR", {0.15f, 0.25f, 0}, 0.4f, true},
};

void BuildRagdoll(engine::Scene& s) {
  auto& floor = s.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>().Size = {20, 1, 20};
  // A sensor the collapsed limbs lie in, so every frame also tests a trigger against eleven bodies.
  auto& zone = s.CreateObject("Zone");
  zone.GetTransform().SetPosition({0, 0.55f, 0});  // clear of the floor, down to 0.1 above it
  auto& sensor = zone.AddComponent<engine::BoxCollider>();
  sensor.Size = {18, 0.9f, 18};
  sensor.IsTrigger = true;
  auto& character = s.CreateObject("Character");
  for (const Limb& limb : kLimbs) {
    auto& go = s.CreateObject(limb.name, &character.GetTransform());
    go.GetTransform().SetPosition(limb.at);
    if (limb.length > 0) {
      auto& capsule = go.AddComponent<engine::CapsuleCollider>();
      capsule.Radius = 0.07f;
      capsule.Height = limb.length;
    } else {
      go.AddComponent<engine::SphereCollider>().Radius = 0.12f;
    }
    go.AddComponent<engine::Rigidbody>().SetMass(limb.length > 0 ? limb.length * 10 : 3);
  }
  for (const Limb& limb : kLimbs) {
    if (!limb.parent) continue;
    auto& go = character.GetTransform().Find(limb.name)->GetGameObject();
    auto* parent = character.GetTransform().Find(limb.parent)->GetGameObject().GetComponent<engine::Rigidbody>();
    engine::Joint* joint;
    if (limb.hinge) {
      auto& hinge = go.AddComponent<engine::HingeJoint>();
      hinge.UseLimits = true;
      hinge.MinAngle = 0;
      hinge.MaxAngle = 120;
      joint = &hinge;
    } else {
      joint = &go.AddComponent<engine::CharacterJoint>();
    }
    joint->ConnectedBody = parent;
    joint->Anchor = {0, limb.length > 0 ? limb.length / 2 : 0.12f, 0};
    joint->Axis = limb.hinge ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
  }
}

// The ragdoll after it has collapsed, every limb kept awake so each step does the full work.
void Collapse(test_support::TestApp& app) {
  app.Load(BuildRagdoll);
  app.Step(1, kStep);
  auto* pelvis = app.Scene().Find("Character")->GetTransform().Find("Pelvis")->GetGameObject().GetComponent<engine::Rigidbody>();
  pelvis->AddForce({30, 0, 10}, engine::ForceMode::Impulse);
  std::vector<engine::Rigidbody*> bodies;
  app.Scene().FindObjectsOfType(bodies);
  for (auto* b : bodies) b->Body()->forceActivationState(DISABLE_DEACTIVATION);
  app.Step(150, kStep);
}

// A collapsed ragdoll lies on the floor in one piece; anything else measures a broken scene.
bool LiesOnTheFloor(test_support::TestApp& app) {
  if (app.Scene().Find("Zone")->GetComponent<engine::Collider>()->Inside().size() != std::size(kLimbs)) return false;
  for (const Limb& limb : kLimbs) {
    float y = app.Scene().Find("Character")->GetTransform().Find(limb.name)->Position().y;
    if (!(y > -0.05f && y < 0.6f)) return false;
  }
  return true;
}

void BM_RagdollBulletStep(benchmark::State& state) {
  test_support::TestApp app;
  Collapse(app);
  if (!LiesOnTheFloor(app)) state.SkipWithError("the ragdoll did not collapse onto the floor");
  btDiscreteDynamicsWorld& world = engine::Physics3DSystem::Current().DynamicsWorld(app.Scene());
  const long before = test_support::Allocations();
  long steps = 0;
  for (auto _ : state) {
    world.stepSimulation(kStep, 0);
    ++steps;
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(test_support::Allocations() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_RagdollBulletStep);

void BM_RagdollAppFrame(benchmark::State& state) {
  test_support::TestApp app;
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
BENCHMARK(BM_RagdollAppFrame);

}  // namespace

BENCHMARK_MAIN();
