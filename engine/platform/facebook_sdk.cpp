/*
 * Desktop forms of the Facebook calls: each writes a line to the log, and Init also hands its
 * callback to the scheduler.
 */
#include "engine/platform/facebook_sdk.h"

#include <fmt/ranges.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/task/scheduler.h"

namespace engine {

void DesktopFacebookSdk::Init(std::function<void()> onInitComplete) {
  // Refused at the call, because an empty function would otherwise throw only when it is run, far
  // from the mistake.
  if (!onInitComplete) throw std::invalid_argument("Facebook SDK: Init needs a completion callback");
  Log::Info("Facebook SDK (desktop): init; completes next frame");
  // Queued instead of called here, so the code after the caller's Init runs before completion
  // does.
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
  Log::Info("Facebook SDK (desktop): data-processing options [{}], country {}, state {}", fmt::join(options, ", "),
            country, state);
}

}  // namespace engine
