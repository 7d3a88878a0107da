/*
 * Drives the start-up as one coroutine, begun in Start, while Update adds up frame time beside it.
 * Each step is awaited before the next begins, so SDK set-up never runs ahead of the consent flow.
 * The callback list sits in AppLocal storage and not in the component, so code can add to it
 * without having this object.
 */
#include "sdk/startup/sdk_load_scene_manager.h"

#include "engine/content/type_registry.h"
#include "engine/core/frame_clock.h"
#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/runtime/app.h"
#include "engine/task/routine.h"
#include "sdk/app_local.h"
#include "sdk/package_access.h"
#include "sdk/privacy/ccpa_dialog.h"
#include "sdk/privacy/gdpr_dialog.h"
#include "sdk/startup/online_waiter.h"

namespace Tavrin::SDKManagement::Runtime {

namespace {

struct StartupCallbacks {
  CallbackList onInitializedSDK;
};

// A fresh copy of the dialog prefab at the root of the running scene.
template <class Dialog>
Dialog* Instantiate(Dialog* dialogTemplate) {
  return engine::Instantiate(dialogTemplate->GetGameObject()).template GetComponent<Dialog>();
}

}  // namespace

CallbackList& SDKLoadSceneManager::OnInitializedSDK() { return AppLocal<StartupCallbacks>().onInitializedSDK; }

void SDKLoadSceneManager::Start() { engine::StartRoutine(*this, Sequence()); }

void SDKLoadSceneManager::Update() { _loadTime += engine::Time::DeltaTime(); }

// A routine of this component: it ends with the component, so `this` stays valid in it.
engine::Task<void> SDKLoadSceneManager::Sequence() {
  co_await OnlineWaiter::WaitOnline();
  co_await PackageAccess::InitializePrivacy([] { return Instantiate(PrivacyManager::GetCCPADialogTemplate()); },
                                            [] { return Instantiate(PrivacyManager::GetGDPRDialogTemplate()); });
  co_await PackageAccess::InitializeSDK();

  CallbackList& callbacks = OnInitializedSDK();
  if (!callbacks.IsEmpty()) {
    // Runs a copy, so a callback that adds to the list does not change the one being walked.
    const CallbackList ready = callbacks;
    ready.Invoke();
  }
  // Waits only for the remainder: after 1.2 s of steps it waits 1.8 s, after 5 s not at all.
  if (_minLoadTime > _loadTime) co_await engine::WaitSeconds(_minLoadTime - _loadTime);
  callbacks.Clear();

  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().BuildIndex() + 1);
}

void SDKLoadSceneManager::Register(engine::TypeRegistry& types) {
  types.Component<SDKLoadSceneManager>("SDKLoadSceneManager");
}

}  // namespace Tavrin::SDKManagement::Runtime
