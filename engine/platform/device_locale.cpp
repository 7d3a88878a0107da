#include "engine/platform/device_locale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "engine/core/bounded_file.h"

namespace engine {

namespace {

constexpr std::string_view kZoneInfo = "zoneinfo/";
constexpr const char* kFallbackZone = "UTC";

// "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin"; empty when the path holds no zoneinfo folder.
// The posix/ and right/ trees hold the same zones (without and with leap
// seconds) under the same IDs, so their prefix is no part of the ID.
std::string ZoneOfPath(std::string_view path) {
  const std::size_t at = path.rfind(kZoneInfo);
  if (at == std::string_view::npos) return {};
  std::string_view zone = path.substr(at + kZoneInfo.size());
  for (std::string_view tree : {"posix/", "right/"})
    if (zone.starts_with(tree)) zone.remove_prefix(tree.size());
  return std::string(zone);
}

// The locale and zone files are a line or a few KiB: anything that is no
// regular file of at most this size is read as absent, never waited on.
constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;
// The largest zone files (with leap seconds) are a few KiB.
constexpr std::size_t kMaxZoneFileBytes = 1024 * 1024;

std::string TrimmedFirstLine(const std::filesystem::path& file) {
  BoundedFileRead read = ReadBoundedFile(file, kMaxSettingsFileBytes);
  if (read.result != BoundedFileRead::Result::Read) return {};
  const std::string line = read.text.substr(0, read.text.find('\n'));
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

bool IsTimeZoneShaped(std::string_view id) {
  if (id.empty() || id.front() == '/' || id.back() == '/' || id.find("..") != std::string_view::npos ||
      id.find("//") != std::string_view::npos)
    return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '-' && c != '+') return false;
  return true;
}

std::optional<bool> IsKnownTimeZone(std::string_view id, const std::filesystem::path& zoneInfo) {
  std::error_code ec;
  if (!std::filesystem::is_directory(zoneInfo, ec)) return std::nullopt;
  // Only plain IDs, so no path leads out of the folder.
  if (!IsTimeZoneShaped(id)) return false;
  // The trees of other forms of the same zones, and files that are no zone of their own.
  for (std::string_view tree : {"posix/", "right/"})
    if (id.starts_with(tree)) return false;
  if (id == "posixrules" || id == "localtime") return false;
  // Every zone file starts with the magic "TZif"; the tables beside them (zone.tab, tzdata.zi) do not.
  BoundedFileRead read = ReadBoundedFile(zoneInfo / std::string(id), kMaxZoneFileBytes);
  return read.result == BoundedFileRead::Result::Read && read.text.starts_with("TZif");
}

std::string CountryOfLocale(std::string_view locale) {
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view country = locale.substr(underscore + 1);
  return std::string(country.substr(0, country.find_first_of(".@")));
}

std::string LocaleOfLanguageTag(std::string_view tag) {
  auto letters = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
  };
  std::string_view language = tag.substr(0, tag.find('-'));
  if (language.size() < 2 || language.size() > 3 || !letters(language)) return {};
  std::string locale(language);
  for (char& c : locale) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The region is the first later part of two letters (or three digits, a UN region, which has no country).
  for (std::size_t at = language.size(); at < tag.size();) {
    const std::size_t end = std::min(tag.find('-', at + 1), tag.size());
    std::string_view part = tag.substr(at + 1, end - at - 1);
    if (part.size() == 2 && letters(part)) {
      locale += '_';
      for (char c : part) locale += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      break;
    }
    at = end;
  }
  return locale;
}

std::string LanguageOfLocale(std::string_view locale) {
  std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  if (language == "C" || language == "POSIX") return {};
  std::string lower(language);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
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

std::string DesktopDeviceLocale::Language() const {
  if (!_localeOverride.empty()) return LanguageOfLocale(_localeOverride);
  return LanguageOfLocale(FirstSetVariable({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

std::string DesktopDeviceLocale::TimeZone() const {
  return _timeZoneOverride.empty() ? SystemTimeZone() : _timeZoneOverride;
}

}  // namespace engine
