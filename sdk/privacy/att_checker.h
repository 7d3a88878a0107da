#pragma once
// App Tracking Transparency belongs to a platform this app does not ship on:
// it is never required here. Kept so code written against the package reads the same everywhere.

namespace Tavrin::SDKManagement::Runtime {

class AttChecker {
 public:
  AttChecker() = delete;
  static bool AttRequired() { return false; }
};

}  // namespace Tavrin::SDKManagement::Runtime
