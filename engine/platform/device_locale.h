#pragma once
// The device's country and time zone, as the privacy checks ask for them:
// the country code of the current locale ("DE") and the ID of the default
// time zone ("Europe/Berlin"). The desktop form reads the environment's
// locale and time-zone settings on every call, unless the command line
// fixed them (--locale de_DE, --timezone Europe/Berlin).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DeviceLocale {
 public:
  virtual ~DeviceLocale() = default;
  // Asked afresh on every call: nothing is cached.
  virtual std::string Country() const = 0;
  virtual std::string TimeZone() const = 0;
  // The language the device shows its texts in, ISO 639-1 in lower case ("de"); empty when unknown.
  virtual std::string Language() const { return {}; }
};

// The language of a POSIX locale name: "de_DE.UTF-8" gives "de"; "C" and
// "POSIX" (no language at all) give an empty string.
std::string LanguageOfLocale(std::string_view locale);

// The country of a POSIX locale name: "de_DE.UTF-8@euro" gives "DE"; a
// locale without one ("C", "POSIX", "en") gives an empty string.
std::string CountryOfLocale(std::string_view locale);

// The POSIX locale name of a browser's language tag (BCP 47): "de-DE" gives
// "de_DE", "zh-Hant-TW" gives "zh_TW" (a script is no part of it), "de"
// gives "de"; anything else (empty, "*", "1a-DE") gives an empty string.
std::string LocaleOfLanguageTag(std::string_view tag);

// The time-zone ID the system is set to, below `systemRoot` (normally "/"):
// the TZ variable when it names a zone (":Europe/Berlin" or a zoneinfo
// path), else /etc/timezone, else the zoneinfo link of /etc/localtime,
// else "UTC". A link into zoneinfo/posix/ or zoneinfo/right/ gives the ID
// without that prefix.
std::string SystemTimeZone(const std::filesystem::path& systemRoot = "/");

// The folder of the installed time-zone database.
inline const std::filesystem::path kSystemZoneInfo = "/usr/share/zoneinfo";

// Whether `id` is written as a time-zone ID can be: letters, digits and
// "_-+" in parts joined by single slashes ("Europe/Berlin", "GB", "Etc/GMT+1").
bool IsTimeZoneShaped(std::string_view id);

// Whether the time-zone database under `zoneInfo` knows `id` ("Europe/Berlin",
// "GB", "UTC", "PST8PDT"): a zone file of that name. std::nullopt when there
// is no such database, so callers can tell "unknown" from "cannot say".
std::optional<bool> IsKnownTimeZone(std::string_view id, const std::filesystem::path& zoneInfo = kSystemZoneInfo);

class DesktopDeviceLocale : public DeviceLocale {
 public:
  // Empty overrides leave the environment in charge.
  explicit DesktopDeviceLocale(std::string localeOverride = {}, std::string timeZoneOverride = {});

  // From the override, else LC_ALL, LC_MESSAGES, LANG (the first that is set and not empty).
  std::string Country() const override;
  std::string TimeZone() const override;
  // From the override, else LC_ALL, LC_MESSAGES, LANG, as the country is.
  std::string Language() const override;

 private:
  std::string _localeOverride;
  std::string _timeZoneOverride;
};

}  // namespace engine
