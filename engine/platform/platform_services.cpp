/*
 * Keeps one network, browser and locale service for a context, each built at its first use unless
 * a setter came earlier. UsePlatform goes through the same setters, so it replaces services
 * already in place.
 */
#include "engine/platform/platform_services.h"

#include <stdexcept>

namespace engine {

namespace {

// The null check comes before the move, so a refused call leaves the old service in its slot. A
// successful one destroys the old service, and references handed out for it earlier no longer
// hold.
template <class T>
void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> service, const char* what) {
  if (!service) throw std::invalid_argument(std::string("PlatformServices: ") + what + " cannot be null");
  slot = std::move(service);
}

}  // namespace

std::unique_ptr<PlatformServices> PlatformServices::Create(Context& context) {
  return std::make_unique<PlatformServices>(context);
}

PlatformServices& PlatformServices::Current() { return Context::Current().Get<PlatformServices>(); }

NetworkMonitor& PlatformServices::Network() {
  // Empty options mean an offline span of 0, so no outage is simulated.
  if (!_network) _network = MakeNetworkMonitor(_context.GetClock(), {});
  return *_network;
}

WebBrowser& PlatformServices::Browser() {
  if (!_browser) _browser = MakeWebBrowser();
  return *_browser;
}

DeviceLocale& PlatformServices::Locale() {
  if (!_locale) _locale = MakeDeviceLocale({});
  return *_locale;
}

void PlatformServices::SetNetwork(std::unique_ptr<NetworkMonitor> network) {
  Replace(_network, std::move(network), "the network monitor");
}
void PlatformServices::SetBrowser(std::unique_ptr<WebBrowser> browser) {
  Replace(_browser, std::move(browser), "the web browser");
}
void PlatformServices::SetLocale(std::unique_ptr<DeviceLocale> locale) {
  Replace(_locale, std::move(locale), "the device locale");
}

void UsePlatform(Context& context, const PlatformOptions& options) {
  PlatformServices& services = context.Get<PlatformServices>();
  services.SetNetwork(MakeNetworkMonitor(context.GetClock(), options));
  services.SetBrowser(MakeWebBrowser());
  services.SetLocale(MakeDeviceLocale(options));
}

}  // namespace engine
