/*
 * Holds the network monitor, browser and locale of an App in three slots. Of finds the app's set
 * or adds one; a getter fills an empty slot with the desktop form, and a setter overwrites it
 * through Replace. UseDesktopPlatform fills all three at once, so the getters then find nothing
 * left to create.
 */
#include "engine/platform/platform_services.h"

#include <stdexcept>

#include "engine/runtime/app.h"

namespace engine {

namespace {

template <class T>
void Replace(std::unique_ptr<T>& slot, std::unique_ptr<T> service, const char* what) {
  // Checked before the slot changes, so a refused call leaves the earlier service in place.
  if (!service) throw std::invalid_argument(std::string("PlatformServices: ") + what + " cannot be null");
  // This destroys the previous service: a reference taken from the getter earlier must not be used
  // afterwards.
  slot = std::move(service);
}

}  // namespace

PlatformServices& PlatformServices::Of(App& app) {
  if (auto* services = app.Find<PlatformServices>()) return *services;
  return app.Add(std::make_unique<PlatformServices>(app));
}

PlatformServices& PlatformServices::Current() { return Of(App::Current()); }

NetworkMonitor& PlatformServices::Network() {
  if (!_network) _network = std::make_unique<DesktopNetworkMonitor>(_app.GetClock());
  return *_network;
}

WebBrowser& PlatformServices::Browser() {
  if (!_browser) _browser = std::make_unique<DesktopWebBrowser>();
  return *_browser;
}

DeviceLocale& PlatformServices::Locale() {
  if (!_locale) _locale = std::make_unique<DesktopDeviceLocale>();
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

void UseDesktopPlatform(App& app, const DesktopPlatformOptions& options) {
  PlatformServices& services = PlatformServices::Of(app);
  services.SetNetwork(std::make_unique<DesktopNetworkMonitor>(app.GetClock(), options.offlineForSeconds));
  services.SetBrowser(std::make_unique<DesktopWebBrowser>());
  services.SetLocale(std::make_unique<DesktopDeviceLocale>(options.locale, options.timeZone));
}

}  // namespace engine
