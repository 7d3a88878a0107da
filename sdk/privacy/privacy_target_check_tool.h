#pragma once
// A region check: a data asset that says whether this device belongs to the
// countries or time zones it was configured with. The consent flow asks
// every tool of the resource folder "GDPR" (or "CCPA") and counts the player
// a target only when all of them agree.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "sdk/privacy/country_data.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

class PrivacyTargetCheckTool : public engine::Asset {
 public:
  virtual bool IsTarget() const = 0;

  static void Register(engine::TypeRegistry& types);

 protected:
  // The record at `index` of a tool's list; a designer's empty slot is an
  // error naming the tool's file, not a crash.
  const CountryData& RecordAt(const std::vector<std::shared_ptr<CountryData>>& records, std::size_t index) const;
};

}  // namespace Tavrin::SDKManagement::Runtime
