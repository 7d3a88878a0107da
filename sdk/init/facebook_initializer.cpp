/*
 * Turns the Facebook SDK's completion callback into a task that can be awaited. Initialize hands
 * the SDK a callback, then polls a shared record until the callback has marked success or stored
 * an error. The callback applies the decision through OptIn or OptOut, the same methods that serve
 * later answers, and only then activates the app.
 */
#include "sdk/init/facebook_initializer.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/task/waits.h"
#include "sdk/init/facebook_sdk.h"
#include "sdk/privacy/privacy_manager.h"

using Tavrin::SDKManagement::Runtime::PrivacyManager;

namespace {

constexpr float kPollSeconds = 0.1f;
constexpr int kAdNetworkUnitedStates = 1;
constexpr int kAdNetworkCalifornia = 1000;

Tavrin::SDKManagement::Runtime::FacebookSdk& Sdk() { return Tavrin::SDKManagement::Runtime::FacebookSdks::Current(); }

// Shared by one Initialize and the SDK's completion callback, which may come in any later frame.
struct InitRecord {
  bool isOptIn;
  FaceBookInitializer* initializer;
  bool isInitialized = false;
  std::exception_ptr error;  // what went wrong inside the callback, for the waiting Initialize to raise
};

}  // namespace

engine::Task<void> FaceBookInitializer::Initialize(bool isOptIn) {
  // Owned by the callback as well as by this task, so the record lasts until both have let go of
  // it.
  auto record = std::make_shared<InitRecord>(InitRecord{isOptIn, this});
  Sdk().Init([record] {
    try {
      if (record->isOptIn) record->initializer->OptIn();
      else record->initializer->OptOut();
      Sdk().ActivateApp();
      // Set last: a throw from the consent calls or ActivateApp leaves it false, and the polling
      // loop finds the error instead.
      record->isInitialized = true;
    } catch (...) {
      record->error = std::current_exception();
    }
  });
  while (!record->isInitialized) {
    if (record->error) std::rethrow_exception(record->error);
    co_await engine::WaitSeconds(kPollSeconds);
  }
}

void FaceBookInitializer::OptIn() {
  // The two tests are independent, so a player for whom both hold gets both settings.
  if (PrivacyManager::IsEUUser()) Sdk().SetAutoLogAppEventsEnabled(true);
  if (PrivacyManager::IsCalifolniaUser()) Sdk().SetDataProcessingOptions(std::vector<std::string>{});
}

void FaceBookInitializer::OptOut() {
  if (PrivacyManager::IsEUUser()) Sdk().SetAutoLogAppEventsEnabled(false);
  if (PrivacyManager::IsCalifolniaUser())
    Sdk().SetDataProcessingOptions({"LDU"}, kAdNetworkUnitedStates, kAdNetworkCalifornia);
}

void FaceBookInitializer::Register(engine::TypeRegistry& types) {
  types.Asset<FaceBookInitializer>("FaceBookInitializer").Base<Tavrin::SDKManagement::Runtime::SDKInitializer>();
}
