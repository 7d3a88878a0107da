#pragma once
// The start-up's wait for a network connection: done at once when the
// device can reach a network (carrier data or local area), otherwise it
// logs "___Offline...Recconecting" and looks again every 100 ms, with no
// time-out.
#include "engine/task/task.h"

namespace Tavrin::SDKManagement::Runtime {

class OnlineWaiter {
 public:
  OnlineWaiter() = delete;

  static engine::Task<void> WaitOnline();
};

}  // namespace Tavrin::SDKManagement::Runtime
