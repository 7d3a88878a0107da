#pragma once
// The Facebook SDK and its ad network's data-processing options, as the
// app's start-up uses them. On a phone a backend forwards to the native
// SDK; the desktop form has no SDK behind it: it writes one log line per
// call and completes initialisation on the next frame, on the main loop, as
// the native SDK would some frames later.
//
// One SDK per app, the desktop form until something else was set:
//   app.Get<Tavrin::SDKManagement::Runtime::FacebookSdks>().Set(std::make_unique<MyDouble>());
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {
class Context;
class Scheduler;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

class FacebookSdk {
 public:
  virtual ~FacebookSdk() = default;

  // Starts initialisation; `onInitComplete` runs once, on the main loop, when it is done.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  // Records an app activation.
  virtual void ActivateApp() = 0;
  // Whether the SDK logs app events on its own.
  virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
  // The ad network's data-processing options: an empty list lifts every
  // restriction; {"LDU"} with a country and state code asks for limited data use there.
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
};

class DesktopFacebookSdk : public FacebookSdk {
 public:
  explicit DesktopFacebookSdk(engine::Scheduler& scheduler) : _scheduler(scheduler) {}

  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void SetAutoLogAppEventsEnabled(bool enabled) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;

 private:
  engine::Scheduler& _scheduler;
};

// The app's Facebook SDK.
class FacebookSdks : public engine::Subsystem {
 public:
  // The current app's SDK, its holder added to the app on first use (Context::Get).
  static FacebookSdk& Current();

  FacebookSdk& Get();
  // A null pointer is refused with std::invalid_argument.
  void Set(std::unique_ptr<FacebookSdk> sdk);

 private:
  std::unique_ptr<FacebookSdk> _sdk;
};

}  // namespace Tavrin::SDKManagement::Runtime
