#pragma once
// The app's device services beyond the window and input: network
// reachability, the web browser, the device's country and time zone. One set
// per app context, added on first use with the forms of the platform the
// program was built for (the desktop's or the browser's); the runner
// configures them from the command line with UsePlatform, tests put their
// own doubles in with the setters.
//
//   engine::UsePlatform(app, {.locale = "de_DE", .timeZone = "Europe/Berlin", .offlineForSeconds = 2});
//   engine::PlatformServices::Current().Network().Reachability();
#include <memory>
#include <string>

#include "engine/core/context.h"
#include "engine/core/subsystem.h"
#include "engine/platform/device_locale.h"
#include "engine/platform/network_reachability.h"
#include "engine/platform/web_browser.h"

namespace engine {

class PlatformServices : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Platform;

  explicit PlatformServices(Context& context) : _context(context) {}

  // The current app's services, added to it on first use (Context::Get).
  static PlatformServices& Current();
  static std::unique_ptr<PlatformServices> Create(Context& context);

  // Each is the built platform's form until something else was set.
  NetworkMonitor& Network();
  WebBrowser& Browser();
  DeviceLocale& Locale();

  // Replace one service; a null pointer is refused with std::invalid_argument.
  void SetNetwork(std::unique_ptr<NetworkMonitor> network);
  void SetBrowser(std::unique_ptr<WebBrowser> browser);
  void SetLocale(std::unique_ptr<DeviceLocale> locale);

 private:
  Context& _context;
  std::unique_ptr<NetworkMonitor> _network;
  std::unique_ptr<WebBrowser> _browser;
  std::unique_ptr<DeviceLocale> _locale;
};

// What the command line says about the device; empty strings and zero leave the machine's own values.
struct PlatformOptions {
  std::string locale;           // "de_DE": the country comes from it
  std::string timeZone;         // "Europe/Berlin"
  float offlineForSeconds = 0;  // report no network for this much game time
};

// Sets every service of `context` to the built platform's form with these overrides.
void UsePlatform(Context& context, const PlatformOptions& options);

// The built platform's forms (desktop/ or web/ holds them; the build takes one folder).
std::unique_ptr<NetworkMonitor> MakeNetworkMonitor(const FrameClock& clock, const PlatformOptions& options);
std::unique_ptr<WebBrowser> MakeWebBrowser();
std::unique_ptr<DeviceLocale> MakeDeviceLocale(const PlatformOptions& options);

}  // namespace engine
