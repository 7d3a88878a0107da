#include "engine/platform/device_locale.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kZoneInfo = "zoneinfo/";
constexpr const char* kFallbackZone = "UTC";

// "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin"; empty when the path holds no zoneinfo folder.
std::string ZoneOfPath(std::string_view path) {
  const std::size_t at = path.rfind(kZoneInfo);
  if (at == std::string_view::npos) return {};
  return std::string(path.substr(at + kZoneInfo.size()));
}

std::string TrimmedFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  const std::size_t begin = line.find_first_not_of(" \t\r");
  const std::size_t end = line.find_last_not_of(" \t\r");
  return begin == std::string::npos ? std::string() : line.substr(begin, end - begin + 1);
}

std::string ZoneOfTzVariable(std::string_view tz) {
  if (!tz.empty() && tz.front() == ':') tz.remove_prefix(1);
  if (tz.empty()) return {};
  // An absolute path names a zone file; anything else is a zone ID or a POSIX rule such as "CET-1", used as it is.
  return tz.front() == '/' ? ZoneOfPath(tz) : std::string(tz);
}

const char* FirstSetVariable(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (const char* value = std::getenv(name); value && *value) return value;
  return "";
}

}  // namespace

std::string CountryOfLocale(std::string_view locale) {
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view country = locale.substr(underscore + 1);
  return std::string(country.substr(0, country.find_first_of(".@")));
}

std::string SystemTimeZone(const std::filesystem::path& systemRoot) {
  if (const char* tz = std::getenv("TZ")) {
    if (std::string zone = ZoneOfTzVariable(tz); !zone.empty()) return zone;
  }
  if (std::string zone = TrimmedFirstLine(systemRoot / "etc/timezone"); !zone.empty()) return zone;
  std::error_code ec;
  const std::filesystem::path link = std::filesystem::read_symlink(systemRoot / "etc/localtime", ec);
  if (!ec)
    if (std::string zone = ZoneOfPath(link.string()); !zone.empty()) return zone;
  return kFallbackZone;
}

DesktopDeviceLocale::DesktopDeviceLocale(std::string localeOverride, std::string timeZoneOverride)
    : _localeOverride(std::move(localeOverride)), _timeZoneOverride(std::move(timeZoneOverride)) {}

std::string DesktopDeviceLocale::Country() const {
  if (!_localeOverride.empty()) return CountryOfLocale(_localeOverride);
  return CountryOfLocale(FirstSetVariable({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

std::string DesktopDeviceLocale::TimeZone() const {
  return _timeZoneOverride.empty() ? SystemTimeZone() : _timeZoneOverride;
}

}  // namespace engine
