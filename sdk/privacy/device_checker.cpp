/*
 * Passes both device questions to the Locale service of whichever PlatformServices is current when
 * the call is made.
 */
#include "sdk/privacy/device_checker.h"

#include "engine/platform/platform_services.h"

namespace Tavrin::SDKManagement::Runtime {

std::string DeviceChecker::GetDeviceCountry() { return engine::PlatformServices::Current().Locale().Country(); }
std::string DeviceChecker::GetDeviceTimeZone() { return engine::PlatformServices::Current().Locale().TimeZone(); }

}  // namespace Tavrin::SDKManagement::Runtime
