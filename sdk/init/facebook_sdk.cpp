/*
 * Writes a log line for each Facebook call on desktop and holds the one SDK object an app uses.
 * Current finds the holder through the running context; Get makes the desktop form if nothing has
 * been set. Set destroys the previous object, so a reference obtained earlier must not be used
 * after it.
 */
#include "sdk/init/facebook_sdk.h"

#include <fmt/ranges.h>

#include <stdexcept>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/task/scheduler.h"

namespace Tavrin::SDKManagement::Runtime {

using engine::Log;

void DesktopFacebookSdk::Init(std::function<void()> onInitComplete) {
  if (!onInitComplete) throw std::invalid_argument("Facebook SDK: Init needs a completion callback");
  Log::Info("Facebook SDK (desktop): init; completes next frame");
  // Init returns before the callback runs, so FaceBookInitializer's first check finds nothing done
  // and it waits at least one poll.
  _scheduler.NextFrame(std::move(onInitComplete));
}

void DesktopFacebookSdk::ActivateApp() { Log::Info("Facebook SDK (desktop): activate app"); }

void DesktopFacebookSdk::SetAutoLogAppEventsEnabled(bool enabled) {
  Log::Info("Facebook SDK (desktop): automatic app-event logging {}", enabled ? "on" : "off");
}

void DesktopFacebookSdk::SetDataProcessingOptions(const std::vector<std::string>& options) {
  Log::Info("Facebook SDK (desktop): data-processing options [{}]", fmt::join(options, ", "));
}

void DesktopFacebookSdk::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
  // A California opt-out from FaceBookInitializer logs options [LDU], country 1, state 1000.
  Log::Info("Facebook SDK (desktop): data-processing options [{}], country {}, state {}", fmt::join(options, ", "),
            country, state);
}

FacebookSdk& FacebookSdks::Current() { return engine::Context::Current().Get<FacebookSdks>().Get(); }

FacebookSdk& FacebookSdks::Get() {
  if (!_sdk) _sdk = std::make_unique<DesktopFacebookSdk>(engine::Scheduler::Current());
  return *_sdk;
}

void FacebookSdks::Set(std::unique_ptr<FacebookSdk> sdk) {
  if (!sdk) throw std::invalid_argument("FacebookSdks: the Facebook SDK cannot be null");
  _sdk = std::move(sdk);
}

}  // namespace Tavrin::SDKManagement::Runtime
