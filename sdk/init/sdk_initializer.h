#pragma once
// An SDK's set-up as a data asset in the resource folder "Initialize": it
// starts its SDK with the player's opt-in decision, and hears later changes
// of that decision through OptIn and OptOut.
#include "engine/content/asset.h"
#include "engine/task/task.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

class SDKInitializer : public engine::Asset {
 public:
  // Sets the SDK up, honouring the decision; ends when the SDK is ready.
  virtual engine::Task<void> Initialize(bool isOptIn) = 0;
  // The player allows the use of personal data.
  virtual void OptIn() = 0;
  // The player refuses it.
  virtual void OptOut() = 0;

  static void Register(engine::TypeRegistry& types);
};

}  // namespace Tavrin::SDKManagement::Runtime
