#pragma once
// The country-code check ("SDKUtility/Privacy/CountryCode"): the device is a
// target when its locale country equals the code of one of the records.
#include <memory>
#include <vector>

#include "sdk/privacy/privacy_target_check_tool.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Tavrin::SDKManagement::Runtime {

class CountryCodePrivacyCheckTool : public PrivacyTargetCheckTool {
 public:
  // Records in list order, the device asked afresh for each; the first match ends the search.
  bool IsTarget() const override;

  static void Register(engine::TypeRegistry& types);

 private:
  std::vector<std::shared_ptr<CountryData>> _countryDatas;
};

}  // namespace Tavrin::SDKManagement::Runtime
