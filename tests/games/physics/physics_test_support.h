#pragma once
// What the physics prototypes' tests share: an app with every type their
// scenes name (3D physics, animation, the camera rig, the UI and the
// prototypes' own components), and helpers to load a shipped scene or a
// fixture written as scene text, so fixtures go through the same field
// registration as the shipped scenes.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/animation/animation_types.h"
#include "engine/camera_rig/camera_rig_types.h"
#include "engine/content/content.h"
#include "engine/content/scene_file.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/particles/particles_types.h"
#include "engine/physics3d/physics_3d_types.h"
#include "engine/ui/ui_types.h"
#include "games/physics/physics_prototypes_types.h"
#include "sdk/privacy/localized_text.h"
#include "tests/support/engine_types.h"
#include "tests/support/test_app.h"

namespace physics_test {

// What the app registers before it loads one of these scenes.
inline void RegisterTypes(engine::App& app) {
  engine::TypeRegistry& types = app.Get<engine::Content>().Types();
  test_support::RegisterEngineTypes(types);
  engine::RegisterUiTypes(types);
  engine::RegisterPhysics3DTypes(types);
  engine::RegisterAnimationTypes(types);
  engine::RegisterCameraRigTypes(types);
  engine::RegisterParticlesTypes(types);
  RegisterPhysicsPrototypeTypes(types);
  Tavrin::SDKManagement::Runtime::LocalizedText::Register(types);  // the scene's keyed texts
}

class PhysicsApp : public test_support::TestApp {
 public:
  explicit PhysicsApp(engine::AppOptions options = test_support::QuietOptions()) : TestApp(std::move(options)) {
    RegisterTypes(App());
  }

  // Loads a shipped scene, "Ball" for scenes/Ball.scene.json.
  engine::Scene& LoadShipped(const std::string& name) {
    return Load([name](engine::Scene& scene) { engine::LoadSceneFile(scene, "scenes/" + name + ".scene.json"); }, name);
  }
  // Loads `text` (a scene file's contents) as the only scene.
  engine::Scene& LoadText(std::string text, std::string name = "Fixture") {
    return Load(
        [text = std::move(text)](engine::Scene& scene) { engine::LoadSceneText(scene, "fixture.scene.json", text); },
        std::move(name));
  }

  // The object at `path` ("Character/ThighL"); throws when there is none, so a test fails with the path.
  engine::GameObject& At(std::string_view path) {
    std::size_t slash = path.find('/');
    engine::GameObject* object = Scene().Find(path.substr(0, slash));
    while (object && slash != std::string_view::npos) {
      const std::size_t next = path.find('/', slash + 1);
      engine::Transform* t = object->GetTransform().Find(path.substr(slash + 1, next - slash - 1));
      object = t ? &t->GetGameObject() : nullptr;
      slash = next;
    }
    if (!object) throw std::out_of_range("no object at '" + std::string(path) + "'");
    return *object;
  }
  template <class T>
  T& Get(std::string_view path) {
    T* c = At(path).GetComponent<T>();
    if (!c) throw std::out_of_range("no such component on '" + std::string(path) + "'");
    return *c;
  }
};

}  // namespace physics_test
