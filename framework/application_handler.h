#pragma once
// Forwards the app's pause, focus and quit notifications to app-wide
// streams, so code that is not a component can hear them. The handler's
// object survives scene loads; the streams live for the whole process and
// stay silent until someone subscribes.
#include "engine/core/component.h"
#include "engine/reactive/event_stream.h"

namespace GameSystem {

class ApplicationHandler : public engine::Component {
 public:
  static inline engine::Stream<bool> ApplicationPause;  // true when pausing, false when resuming
  static inline engine::Stream<bool> ApplicationFocus;  // true when gaining focus, false when losing it
  static inline engine::Signal ApplicationQuit;

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override { ApplicationPause.Emit(paused); }
  void OnApplicationFocus(bool focused) override { ApplicationFocus.Emit(focused); }
  void OnApplicationQuit() override { ApplicationQuit.Emit(); }
};

}  // namespace GameSystem
