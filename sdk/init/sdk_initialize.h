#pragma once
// The SDK set-up of one start, after the consent flow: every initializer of
// the resource folder "Initialize" starts at once with the opt-in decision;
// each one that succeeds joins PrivacyManager's OptIn and OptOut lists, so a
// later answer reaches its SDK; one that fails is logged and left out, and
// never stops the set-up. Once all have ended, the first adapter of "Ads"
// and of "Analytics" (when there is one) is bound to its facade.
#include <memory>
#include <string>

#include "engine/task/task.h"

namespace Tavrin::SDKManagement::Runtime {

class SDKInitializer;

class SDKInitialize {
 public:
  SDKInitialize() = delete;

 private:
  friend class PackageAccess;

  // Runs every initializer, then binds the facades. Never fails because of an initializer.
  static engine::Task<void> InitializeSDK();
  // Runs one initializer; always ends normally.
  static engine::Task<void> InitializeAdapter(std::shared_ptr<SDKInitializer> target);
  // How log lines name an initializer: its asset name and type.
  static std::string Describe(const SDKInitializer& target);
};

}  // namespace Tavrin::SDKManagement::Runtime
