#pragma once
// The start-up scene's sequence, on one object of that scene: wait for the
// network, run the consent flow (a dialog copied into the scene when one is
// needed), set up the SDKs, run the callbacks that game code registered in
// OnInitializedSDK, keep the scene up for at least 3 s of frame time in all,
// then load the scene after it in the build order. The sequence catches
// nothing: a failing step is logged and the scene stays.
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "sdk/multicast.h"

namespace engine {
class TypeRegistry;
}

namespace Tavrin::SDKManagement::Runtime {

class SDKLoadSceneManager : public engine::Component {
 public:
  // Callbacks to run once the SDKs are set up, in the order added. Those
  // added after that moment (by one of them, or during the minimum wait)
  // are dropped unrun, and the list is empty again for a later start-up.
  static CallbackList& OnInitializedSDK();

  static void Register(engine::TypeRegistry& types);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Task<void> Sequence();

  float _minLoadTime = 3;  // seconds; a fixed rule, not a designer value
  float _loadTime = 0;     // frame time since the component started
};

}  // namespace Tavrin::SDKManagement::Runtime
