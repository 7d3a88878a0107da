#pragma once
// The app's device services beyond the window and input: network
// reachability, the web browser, the device's country and time zone. One set per App, added on first use with the desktop
// forms; the runner configures them from the command line with
// UseDesktopPlatform, tests put their own doubles in with the setters.
//
//   engine::UseDesktopPlatform(app, {.locale = "de_DE", .timeZone = "Europe/Berlin", .offlineForSeconds = 2});
//   engine::PlatformServices::Current().Network().Reachability();
#include <memory>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/platform/device_locale.h"
#include "engine/platform/network_reachability.h"
#include "engine/platform/web_browser.h"

namespace engine {

class App;

class PlatformServices : public Subsystem {
 public:
  explicit PlatformServices(App& app) : _app(app) {}

  // The app's services, added to it on first use.
  static PlatformServices& Of(App& app);
  static PlatformServices& Current();

  // Each is the desktop form until something else was set.
  NetworkMonitor& Network();
  WebBrowser& Browser();
  DeviceLocale& Locale();

  // Replace one service; a null pointer is refused with std::invalid_argument.
  void SetNetwork(std::unique_ptr<NetworkMonitor> network);
  void SetBrowser(std::unique_ptr<WebBrowser> browser);
  void SetLocale(std::unique_ptr<DeviceLocale> locale);

 private:
  App& _app;
  std::unique_ptr<NetworkMonitor> _network;
  std::unique_ptr<WebBrowser> _browser;
  std::unique_ptr<DeviceLocale> _locale;
};

// What the command line says about the device; empty strings and zero leave the machine's own values.
struct DesktopPlatformOptions {
  std::string locale;           // "de_DE": the country comes from it
  std::string timeZone;         // "Europe/Berlin"
  float offlineForSeconds = 0;  // report no network for this much game time
};

// Sets every service of `app` to its desktop form with these overrides.
void UseDesktopPlatform(App& app, const DesktopPlatformOptions& options);

}  // namespace engine
