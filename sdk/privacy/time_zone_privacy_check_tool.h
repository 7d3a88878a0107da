#pragma once
// The time-zone check ("SDKUtility/Privacy/TimeZone"): the device is a
// target when its default time-zone ID is one of the records' zones. The
// records' country codes play no part here.
#include <memory>
#include <vector>

#include "sdk/privacy/privacy_target_check_tool.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

class TimeZonePrivacyCheckTool : public PrivacyTargetCheckTool {
 public:
  // Records and their zones in list order, the device asked afresh for each
  // zone; the first match ends the search.
  bool IsTarget() const override;

  static void Register(engine::TypeRegistry& types);

 private:
  std::vector<std::shared_ptr<CountryData>> _countryDatas;
};

}  // namespace Tavrin::SDKManagement::Runtime
