/*
 * Compares the device's country with each record's code until one matches. An empty slot throws
 * only if the search reaches it before a match.
 */
#include "sdk/privacy/country_code_privacy_check_tool.h"

#include "engine/content/type_registry.h"
#include "sdk/privacy/device_checker.h"

namespace Tavrin::SDKManagement::Runtime {

bool CountryCodePrivacyCheckTool::IsTarget() const {
  for (std::size_t i = 0; i < _countryDatas.size(); ++i)
    if (RecordAt(_countryDatas, i).CountryCode == DeviceChecker::GetDeviceCountry()) return true;
  // An empty list also ends here, and one such "no" settles the whole folder.
  return false;
}

void CountryCodePrivacyCheckTool::Register(engine::TypeRegistry& types) {
  types.Asset<CountryCodePrivacyCheckTool>("CountryCodePrivacyCheckTool")
      .Base<PrivacyTargetCheckTool>()
      .Field("_countryDatas", &CountryCodePrivacyCheckTool::_countryDatas);
}

}  // namespace Tavrin::SDKManagement::Runtime
