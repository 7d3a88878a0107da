// The browser's forms of the platform services: the page's online flag, a new tab for a web address, the
// browser's first language and its Intl time zone. Each asks the browser afresh on every call, so the
// online and offline events and a change of language are seen at once. The command line's overrides
// (--locale, --timezone, --offline-for) hold here as on the desktop.
#include <emscripten.h>

#include <array>

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace engine {

namespace {

// The code of an EM_JS becomes one line, so its comments stand outside it.
//
// Node, which runs the test programs, has no navigator: there the host counts as online, with no language.
EM_JS(int, PageIsOnline, (), { return typeof navigator === "undefined" || navigator.onLine ? 1 : 0; });
//
// Writes the browser's language tag into `out` (at most `size` bytes with the terminating zero): the first one
// with a region, which names the country (usually the first of all, which names the language).
EM_JS(int, PageLanguageTag, (char* out, int size), {
  const nav = typeof navigator === "undefined" ? {} : navigator;
  const tags = nav.languages && nav.languages.length ? nav.languages : [nav.language || ""];
  const withRegion = tags.find(t => t.split("-").slice(1).some(part => part.length === 2 && isNaN(part)));
  return stringToUTF8(withRegion || tags[0] || "", out, size);
});
EM_JS(int, PageTimeZone, (char* out, int size), {
  let zone = "";
  try {
    zone = Intl.DateTimeFormat().resolvedOptions().timeZone || "";
  } catch (e) {
  }
  return stringToUTF8(zone, out, size);
});
// noopener: the new page gets no handle on this one.
EM_JS(int, PageOpenTab, (const char* url), {
  return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0;
});

template <int (*Read)(char*, int)>
std::string PageText() {
  std::array<char, 128> text{};
  Read(text.data(), static_cast<int>(text.size()));
  return text.data();
}

class PageNetworkMonitor : public NetworkMonitor {
 public:
  PageNetworkMonitor(const FrameClock& clock, float offlineForSeconds)
      : _clock(clock), _offlineForSeconds(offlineForSeconds) {}
  NetworkReachability Reachability() const override {
    if (_clock.time < static_cast<double>(_offlineForSeconds)) return NetworkReachability::NotReachable;
    // A page cannot tell a carrier network from a local one.
    return PageIsOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
  }

 private:
  const FrameClock& _clock;
  float _offlineForSeconds;
};

class PageWebBrowser : public WebBrowser {
 protected:
  bool Launch(const std::string& url) override {
    if (PageOpenTab(url.c_str())) return true;
    Log::Error("web browser: the page may not open a new tab for {} (a pop-up blocker?)", url);
    return false;
  }
};

class PageDeviceLocale : public DeviceLocale {
 public:
  PageDeviceLocale(std::string localeOverride, std::string timeZoneOverride)
      : _localeOverride(std::move(localeOverride)), _timeZoneOverride(std::move(timeZoneOverride)) {}
  std::string Country() const override { return CountryOfLocale(Locale()); }
  std::string Language() const override { return LanguageOfLocale(Locale()); }
  std::string TimeZone() const override {
    if (!_timeZoneOverride.empty()) return _timeZoneOverride;
    std::string zone = PageText<PageTimeZone>();
    return zone.empty() ? "UTC" : zone;
  }

 private:
  std::string Locale() const {
    return _localeOverride.empty() ? LocaleOfLanguageTag(PageText<PageLanguageTag>()) : _localeOverride;
  }
  std::string _localeOverride;
  std::string _timeZoneOverride;
};

}  // namespace

std::unique_ptr<NetworkMonitor> MakeNetworkMonitor(const FrameClock& clock, const PlatformOptions& options) {
  return std::make_unique<PageNetworkMonitor>(clock, options.offlineForSeconds);
}

std::unique_ptr<WebBrowser> MakeWebBrowser() { return std::make_unique<PageWebBrowser>(); }

std::unique_ptr<DeviceLocale> MakeDeviceLocale(const PlatformOptions& options) {
  return std::make_unique<PageDeviceLocale>(options.locale, options.timeZone);
}

}  // namespace engine
