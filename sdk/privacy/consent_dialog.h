#pragma once
// What the GDPR and CCPA dialogs share: the dialog on the root object of a
// dialog prefab, whose three buttons call PressPlay, PressRefuse and
// PressPrivacy. The first answer is stored, passed on through
// PrivacyManager's OptIn or OptOut list, and makes every button inert. A
// request (the consent flow awaiting the dialog) notices the answer within
// 100 ms, removes the dialog 0.1 s later and yields the answer as stored.
// A dialog answered while nobody awaits it goes at once.
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "sdk/multicast.h"
#include "sdk/privacy/consent_state.h"

namespace engine {
class TypeRegistry;
}

namespace Tavrin::SDKManagement::Runtime {

class ConsentDialog : public engine::Component {
 public:
  // The accept button: the player agrees and goes on to play.
  void PressPlay();
  void PressRefuse();
  // Opens the privacy-policy page; does nothing once the player has answered.
  void PressPrivacy();

  static void Register(engine::TypeRegistry& types);

 protected:
  ConsentDialog() = default;
  // A copy made from a prefab starts unanswered and unrequested, whatever the original went through.
  ConsentDialog(const ConsentDialog& other) : Component(other) {}

  // Waits until the player has answered; yields the stored answer.
  engine::Task<ConsentState> Request();

  // The law this dialog serves: where its answer is kept, and its name for error lines.
  virtual void StoreAnswer(ConsentState consentState) const = 0;
  virtual ConsentState StoredAnswer() const = 0;
  virtual const char* Law() const = 0;

 private:
  void Answer(ConsentState answer, const CallbackList& callbacks);
  void RemoveSoon();

  bool _isAsync = false;   // someone awaits the answer
  bool _isDecide = false;  // the player has answered
};

}  // namespace Tavrin::SDKManagement::Runtime
