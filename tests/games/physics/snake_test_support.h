#pragma once
// What the snake's tests share: an app with every type the snake's scenes
// name, the shipped level loaded as it ships, small fixture levels written
// as scene text (so they go through the same field registration), and
// readings of the rope.
#include <string>
#include <string_view>

#include "engine/camera_rig/camera_rig_types.h"
#include "engine/content/content.h"
#include "engine/content/scene_file.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/particles/particles_types.h"
#include "engine/physics3d/physics_3d_types.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_solver.h"
#include "engine/rope/rope_types.h"
#include "engine/ui/ui_types.h"
#include "framework/framework_types.h"
#include "games/physics/physics_prototypes_types.h"
#include "games/physics/snake_controller.h"
#include "games/physics/snake_game_manager.h"
#include "sdk/privacy/localized_text.h"
#include "tests/support/engine_types.h"
#include "tests/support/test_app.h"

namespace snake_test {

using engine::Vector3;

inline void RegisterTypes(engine::App& app) {
  engine::TypeRegistry& types = app.Get<engine::Content>().Types();
  test_support::RegisterEngineTypes(types);
  engine::RegisterUiTypes(types);
  engine::RegisterPhysics3DTypes(types);
  engine::RegisterCameraRigTypes(types);
  engine::RegisterParticlesTypes(types);
  engine::RegisterRopeTypes(types);
  GameSystem::RegisterFrameworkTypes(types);
  RegisterPhysicsPrototypeTypes(types);
  Tavrin::SDKManagement::Runtime::LocalizedText::Register(types);  // the scene's keyed texts
}

class SnakeApp : public test_support::TestApp {
 public:
  explicit SnakeApp(engine::AppOptions options = test_support::QuietOptions()) : TestApp(std::move(options)) {
    // Has to come before the first load, because scene data names its components by type.
    RegisterTypes(App());
  }

  engine::Scene& LoadLevel() {
    return Load([](engine::Scene& s) { engine::LoadSceneFile(s, "scenes/Snake.scene.json"); }, "Snake");
  }
  engine::Scene& LoadText(std::string text, std::string name = "Fixture") {
    // The closure owns the text and only reads it, so it outlives this call and can build the
    // scene more than once.
    return Load([text = std::move(text)](engine::Scene& s) { engine::LoadSceneText(s, "fixture.scene.json", text); },
                std::move(name));
  }

  template <class T>
  T& Get(std::string_view path) {
    // A wrong path or a missing component throws with the path in the message.
    engine::GameObject* go = Scene().Find(path);
    if (!go) throw std::out_of_range("no object " + std::string(path));
    T* c = go->GetComponent<T>();
    if (!c) throw std::out_of_range("no component on " + std::string(path));
    return *c;
  }
  SnakeGameManager& Manager() { return *Scene().FindObjectOfType<SnakeGameManager>(); }
  SnakeController& Controller() { return *Scene().FindObjectOfType<SnakeController>(); }
  // Goes through the controller's own object, so a second rope in the scene is never picked.
  engine::RopeActor& Rope() { return *Controller().GetComponent<engine::RopeActor>(); }
};

// The index counts along this rope, 0 being the head; SolverIndices turns it into a slot in the
// solver's arrays, which several ropes can share.
inline Vector3 ParticleAt(const engine::RopeActor& rope, int index) {
  const auto p = rope.Solver()->Positions()[rope.SolverIndices()[index]];
  return {p.x, p.y, p.z};
}

inline Vector3 VelocityOf(const engine::RopeActor& rope, int index) {
  const auto v = rope.Solver()->Velocities()[rope.SolverIndices()[index]];
  return {v.x, v.y, v.z};
}

// The length of the rope at rest: its particles' spacing along the chain.
inline float BodyLength(const engine::RopeActor& rope) {
  // n particles have n - 1 gaps: 4 particles 0.1 apart give 0.3.
  return rope.Spacing * static_cast<float>(rope.ActiveParticleCount() - 1);
}

}  // namespace snake_test
