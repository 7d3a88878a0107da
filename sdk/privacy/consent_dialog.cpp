#include "sdk/privacy/consent_dialog.h"

#include <stdexcept>
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/platform/platform_services.h"
#include "engine/runtime/app.h"
#include "engine/ui/persistent_call.h"
#include "sdk/privacy/privacy_manager.h"
#include "sdk/privacy/privacy_settings.h"

namespace Tavrin::SDKManagement::Runtime {

namespace {
// How often a request looks for the answer, and how long the answered dialog stays after it noticed.
constexpr float kPollSeconds = 0.1f;
constexpr float kRemoveDelaySeconds = 0.1f;
}  // namespace

void ConsentDialog::PressPlay() { Answer(ConsentState::Accepted, PrivacyManager::OptIn()); }
void ConsentDialog::PressRefuse() { Answer(ConsentState::Refused, PrivacyManager::OptOut()); }

void ConsentDialog::PressPrivacy() {
  if (_isDecide) return;
  engine::PlatformServices::Current().Browser().Open(PrivacySettings::Get().PrivacyPolicyUrl);
}

void ConsentDialog::Answer(ConsentState answer, const CallbackList& callbacks) {
  if (_isDecide) return;
  StoreAnswer(answer);
  callbacks.Invoke();
  _isDecide = true;
  if (!_isAsync) engine::Destroy(GetGameObject());
}

engine::Task<ConsentState> ConsentDialog::Request() {
  _isAsync = true;
  // The dialog may go with its scene while the request waits; the handle tells, where `this` would dangle.
  engine::Handle<ConsentDialog> self(this);
  const std::string law = Law();
  while (!_isDecide) {
    co_await engine::WaitSeconds(kPollSeconds);
    if (!self) throw std::runtime_error("the " + law + " dialog was destroyed before the player answered");
  }
  RemoveSoon();
  co_return StoredAnswer();
}

void ConsentDialog::RemoveSoon() {
  engine::GameObject& object = GetGameObject();
  engine::App::Current().GetScheduler().After(
      kRemoveDelaySeconds,
      [dialog = engine::Handle<engine::GameObject>(object)] {
        if (dialog) engine::Destroy(*dialog);
      },
      object.Life());
}

void ConsentDialog::Register(engine::TypeRegistry& types) {
  types.Component<ConsentDialog>("ConsentDialog");
  // What the prefab's buttons call.
  engine::CallableMethods::Register("PressPlay", &ConsentDialog::PressPlay);
  engine::CallableMethods::Register("PressRefuse", &ConsentDialog::PressRefuse);
  engine::CallableMethods::Register("PressPrivacy", &ConsentDialog::PressPrivacy);
}

}  // namespace Tavrin::SDKManagement::Runtime
