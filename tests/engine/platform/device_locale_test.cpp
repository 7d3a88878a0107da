// The desktop device country and time zone: locale names, the environment's
// variables in their order, the command-line overrides, and the system's
// time-zone files under a stand-in root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/device_locale.h"
#include "tests/engine/platform/scoped_env.h"

namespace {

using platform_test::ScopedEnv;

TEST(DeviceLocale, TheCountryOfALocaleName) {
  struct Case {
    const char* locale;
    const char* country;
  };
  for (const Case& c : {Case{"de_DE", "DE"}, Case{"de_DE.UTF-8", "DE"}, Case{"de_AT.UTF-8@euro", "AT"},
                        Case{"sr_RS@latin", "RS"}, Case{"en", ""}, Case{"C", ""}, Case{"POSIX", ""}, Case{"", ""},
                        Case{"C.UTF-8", ""}})
    EXPECT_EQ(engine::CountryOfLocale(c.locale), c.country) << c.locale;
}

TEST(DeviceLocale, TheCountryComesFromTheFirstLocaleVariableThatIsSet) {
  ScopedEnv env;
  env.Set("LC_ALL", std::nullopt).Set("LC_MESSAGES", std::nullopt).Set("LANG", "fr_FR.UTF-8");
  engine::DesktopDeviceLocale locale;
  EXPECT_EQ(locale.Country(), "FR");
  env.Set("LC_MESSAGES", "");  // set but empty: skipped
  EXPECT_EQ(locale.Country(), "FR");
  env.Set("LC_MESSAGES", "it_IT.UTF-8");
  EXPECT_EQ(locale.Country(), "IT") << "asked afresh on every call";
  env.Set("LC_ALL", "ja_JP.UTF-8");
  EXPECT_EQ(locale.Country(), "JP");
  EXPECT_EQ(engine::DesktopDeviceLocale("de_DE").Country(), "DE") << "the command line wins";
}

TEST(DeviceLocale, TheTimeZoneComesFromTzOrTheOverride) {
  ScopedEnv env;
  struct Case {
    const char* tz;
    const char* zone;
  };
  for (const Case& c : {Case{"Europe/Berlin", "Europe/Berlin"}, Case{":America/Los_Angeles", "America/Los_Angeles"},
                        Case{"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"}, Case{"CET-1", "CET-1"}}) {
    env.Set("TZ", c.tz);
    EXPECT_EQ(engine::DesktopDeviceLocale().TimeZone(), c.zone) << c.tz;
  }
  EXPECT_EQ(engine::DesktopDeviceLocale("", "Asia/Tokyo").TimeZone(), "Asia/Tokyo");
}

class SystemZone : public testing::Test {
 protected:
  SystemZone() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zone-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root = pattern;
    std::filesystem::create_directories(root / "etc");
    env.Set("TZ", std::nullopt);
  }
  ~SystemZone() override { std::filesystem::remove_all(root); }

  std::filesystem::path root;
  ScopedEnv env;
};

TEST_F(SystemZone, WithoutTzTheSystemFilesDecideAndUtcIsTheLastWord) {
  EXPECT_EQ(engine::SystemTimeZone(root), "UTC");
  std::filesystem::create_symlink("/usr/share/zoneinfo/Europe/Paris", root / "etc/localtime");
  EXPECT_EQ(engine::SystemTimeZone(root), "Europe/Paris");
  std::ofstream(root / "etc/timezone") << "  Europe/Lisbon \n";
  EXPECT_EQ(engine::SystemTimeZone(root), "Europe/Lisbon") << "/etc/timezone comes before the link";
  env.Set("TZ", ":");  // names no zone
  EXPECT_EQ(engine::SystemTimeZone(root), "Europe/Lisbon");
}

}  // namespace
