#pragma once
// The tracking-permission request of a platform with App Tracking
// Transparency; this app does not ship there, so nothing implements it.
#include "engine/task/task.h"

namespace Tavrin::SDKManagement::Runtime {

class IAppTrackingTransparencyTool {
 public:
  virtual ~IAppTrackingTransparencyTool() = default;
  virtual engine::Task<bool> RequestTrackingStatus() = 0;
};

}  // namespace Tavrin::SDKManagement::Runtime
