// The desktop's forms of the platform services: the machine's interfaces, xdg-open through SDL, the
// environment's locale and time zone, each with the command line's overrides.
#include "engine/platform/platform_services.h"

namespace engine {

std::unique_ptr<NetworkMonitor> MakeNetworkMonitor(const FrameClock& clock, const PlatformOptions& options) {
  return std::make_unique<DesktopNetworkMonitor>(clock, options.offlineForSeconds);
}

std::unique_ptr<WebBrowser> MakeWebBrowser() { return std::make_unique<DesktopWebBrowser>(); }

std::unique_ptr<DeviceLocale> MakeDeviceLocale(const PlatformOptions& options) {
  return std::make_unique<DesktopDeviceLocale>(options.locale, options.timeZone);
}

}  // namespace engine
