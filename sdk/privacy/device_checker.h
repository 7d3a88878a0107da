#pragma once
// The two device questions of the privacy checks: the country of the
// current locale and the ID of the default time zone. Both go to the
// platform's device service on every call (on a phone that is a call into
// the OS each time); nothing is cached.
#include <string>

namespace Tavrin::SDKManagement::Runtime {

class DeviceChecker {
 public:
  DeviceChecker() = delete;

  static std::string GetDeviceCountry();
  static std::string GetDeviceTimeZone();
};

}  // namespace Tavrin::SDKManagement::Runtime
