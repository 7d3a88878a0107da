/*
 * Polls the platform's reachability from a coroutine: a connected device passes without
 * suspending, and an offline one suspends between looks, so the thread is free meanwhile.
 */
#include "sdk/startup/online_waiter.h"

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace Tavrin::SDKManagement::Runtime {

namespace {
constexpr float kRetrySeconds = 0.1f;

bool IsOnline() {
  return engine::PlatformServices::Current().Network().Reachability() != engine::NetworkReachability::NotReachable;
}
}  // namespace

engine::Task<void> OnlineWaiter::WaitOnline() {
  while (!IsOnline()) {
    engine::Log::Info("___Offline...Recconecting");
    co_await engine::WaitSeconds(kRetrySeconds);
  }
}

}  // namespace Tavrin::SDKManagement::Runtime
