/*
 * Searches the zones of every record for the device's own, stopping at the first match; an empty
 * list gives false.
 */
#include "sdk/privacy/time_zone_privacy_check_tool.h"

#include "engine/content/type_registry.h"
#include "sdk/privacy/device_checker.h"

namespace Tavrin::SDKManagement::Runtime {

bool TimeZonePrivacyCheckTool::IsTarget() const {
  // With zones {A, B} and then {C}, a device in C matches on the third comparison, having been
  // asked three times.
  for (std::size_t i = 0; i < _countryDatas.size(); ++i)
    for (const std::string& zone : RecordAt(_countryDatas, i).TimeZones)
      if (zone == DeviceChecker::GetDeviceTimeZone()) return true;
  return false;
}

void TimeZonePrivacyCheckTool::Register(engine::TypeRegistry& types) {
  types.Asset<TimeZonePrivacyCheckTool>("TimeZonePrivacyCheckTool")
      .Base<PrivacyTargetCheckTool>()
      .Field("_countryDatas", &TimeZonePrivacyCheckTool::_countryDatas);
}

}  // namespace Tavrin::SDKManagement::Runtime
