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

// Checks how the device's country, language and time zone are worked out from text, environment
// variables and files. The parsing functions are called directly with tables of names, while
// DesktopDeviceLocale is asked with variables set through ScopedEnv, and an override given to its
// constructor wins over them. For the system's time zone, the SystemZone fixture builds a
// temporary folder that is passed as the root, so links and files can be laid out freely. Known
// zone ids are checked against a small database in the same folder.
TEST(DeviceLocale, TheCountryOfALocaleName) {
  struct Case {
    const char* locale;
    const char* country;
  };
  // The country is what follows the underscore, without encoding or modifier: "de_AT.UTF-8@euro"
  // gives "AT". A name without an underscore has none.
  for (const Case& c :
       {Case{"de_DE", "DE"}, Case{"de_DE.UTF-8", "DE"}, Case{"de_AT.UTF-8@euro", "AT"}, Case{"sr_RS@latin", "RS"},
        Case{"en", ""}, Case{"C", ""}, Case{"POSIX", ""}, Case{"", ""}, Case{"C.UTF-8", ""}})
    EXPECT_EQ(engine::CountryOfLocale(c.locale), c.country) << c.locale;
}

// What a browser's navigator.languages holds becomes a locale name the country and language come from.
TEST(DeviceLocale, TheLocaleOfABrowsersLanguageTag) {
  struct Case {
    const char* tag;
    const char* locale;
  };
  // Case is normalised and a script is skipped, so "zh-Hant-TW" gives "zh_TW". A numeric region is
  // dropped, leaving "es" from "es-419", and a tag whose first part is no valid language, such as
  // "1a-DE", gives nothing at all.
  for (const Case& c : {Case{"de-DE", "de_DE"}, Case{"de", "de"}, Case{"DE-de", "de_DE"}, Case{"zh-Hant-TW", "zh_TW"},
                        Case{"es-419", "es"}, Case{"sr-Latn", "sr"}, Case{"en-US-u-ca-gregory", "en_US"},
                        Case{"", ""}, Case{"*", ""}, Case{"1a-DE", ""}, Case{"d-DE", ""}, Case{"de-", "de"}})
    EXPECT_EQ(engine::LocaleOfLanguageTag(c.tag), c.locale) << c.tag;
}

TEST(DeviceLocale, TheCountryComesFromTheFirstLocaleVariableThatIsSet) {
  ScopedEnv env;
  // All three are set or cleared so that the values of the machine running the test can't decide
  // the result.
  env.Set("LC_ALL", std::nullopt).Set("LC_MESSAGES", std::nullopt).Set("LANG", "fr_FR.UTF-8");
  engine::DesktopDeviceLocale locale;
  EXPECT_EQ(locale.Country(), "FR");
  env.Set("LC_MESSAGES", "");  // set but empty: skipped
  EXPECT_EQ(locale.Country(), "FR");
  env.Set("LC_MESSAGES", "it_IT.UTF-8");
  EXPECT_EQ(locale.Country(), "IT") << "asked afresh on every call";
  // LC_ALL goes before LC_MESSAGES, which goes before LANG; the other two still hold Italian and
  // French here.
  env.Set("LC_ALL", "ja_JP.UTF-8");
  EXPECT_EQ(locale.Country(), "JP");
  EXPECT_EQ(engine::DesktopDeviceLocale("de_DE").Country(), "DE") << "the command line wins";
}

TEST(DeviceLocale, TheLanguageComesFromTheSameLocaleAsTheCountry) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"pt_BR", "pt"}, {"sv", "sv"},    {"EN_us", "en"},          {"C", ""},
      {"POSIX", ""},         {"", ""},        {"C.UTF-8", ""}, {"ca_ES@valencia", "ca"},
  };
  for (const auto& [name, language] : cases) EXPECT_EQ(engine::LanguageOfLocale(name), language) << name;
  ScopedEnv env;
  env.Set("LC_ALL", std::nullopt).Set("LC_MESSAGES", "nl_NL.UTF-8").Set("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(engine::DesktopDeviceLocale().Language(), "nl");
  EXPECT_EQ(engine::DesktopDeviceLocale("pl_PL").Language(), "pl") << "the command line wins";
}

TEST(DeviceLocale, TheTimeZoneComesFromTzOrTheOverride) {
  ScopedEnv env;
  struct Case {
    const char* tz;
    const char* zone;
  };
  // A leading colon and the path up to the zoneinfo folder are removed. "CET-1" is a rule rather
  // than a zone id and passes through unchanged.
  for (const Case& c : {Case{"Europe/Berlin", "Europe/Berlin"}, Case{":America/Los_Angeles", "America/Los_Angeles"},
                        Case{"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"}, Case{"CET-1", "CET-1"}}) {
    env.Set("TZ", c.tz);
    EXPECT_EQ(engine::DesktopDeviceLocale().TimeZone(), c.zone) << c.tz;
  }
  // TZ still holds "CET-1" from the last case, so the result can only come from the second
  // argument.
  EXPECT_EQ(engine::DesktopDeviceLocale("", "Asia/Tokyo").TimeZone(), "Asia/Tokyo");
}

class SystemZone : public testing::Test {
 protected:
  SystemZone() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zone-test-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's, so it needs a writable buffer, and the path
    // is only valid after the call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root = pattern;
    std::filesystem::create_directories(root / "etc");
    // A TZ from the surrounding environment could otherwise stand in for the files under the root.
    env.Set("TZ", std::nullopt);
  }
  // remove_all deletes symbolic links themselves and doesn't follow them, so the zone files they
  // point to stay.
  ~SystemZone() override { std::filesystem::remove_all(root); }

  std::filesystem::path root;
  ScopedEnv env;
};

TEST_F(SystemZone, WithoutTzTheSystemFilesDecideAndUtcIsTheLastWord) {
  EXPECT_EQ(engine::SystemTimeZone(root), "UTC");
  std::filesystem::create_symlink("/usr/share/zoneinfo/Europe/Paris", root / "etc/localtime");
  EXPECT_EQ(engine::SystemTimeZone(root), "Europe/Paris");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next line reads it. The blanks around the name must not end up in the id.
  std::ofstream(root / "etc/timezone") << "  Europe/Lisbon \n";
  EXPECT_EQ(engine::SystemTimeZone(root), "Europe/Lisbon") << "/etc/timezone comes before the link";
  env.Set("TZ", ":");  // names no zone
  EXPECT_EQ(engine::SystemTimeZone(root), "Europe/Lisbon");
}

TEST_F(SystemZone, TheTreesWithoutAndWithLeapSecondsGiveThePlainId) {
  struct Case {
    const char* link;
    const char* zone;
  };
  // The id is taken from the link's text: the relative target leads to nothing under the root and
  // still gives "GB". The "posix" and "right" folders are not part of the id.
  for (const Case& c :
       {Case{"/usr/share/zoneinfo/posix/Europe/Berlin", "Europe/Berlin"},
        Case{"/usr/share/zoneinfo/right/America/Los_Angeles", "America/Los_Angeles"},
        Case{"../usr/share/zoneinfo/posix/GB", "GB"}, Case{"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"}}) {
    // create_symlink fails if the path exists. On the first pass there is nothing to remove, which
    // is no error.
    std::filesystem::remove(root / "etc/localtime");
    std::filesystem::create_symlink(c.link, root / "etc/localtime");
    EXPECT_EQ(engine::SystemTimeZone(root), c.zone) << c.link;
    if (c.link[0] != '/') continue;  // TZ takes zone files by absolute path only
    env.Set("TZ", std::string(":") + c.link);
    EXPECT_EQ(engine::SystemTimeZone(root), c.zone) << "TZ=:" << c.link;
    env.Set("TZ", std::nullopt);
  }
}

// A stand-in time-zone database: two zone files, a link and a table.
TEST_F(SystemZone, KnownTimeZonesAreTheZoneFilesOfTheDatabase) {
  const std::filesystem::path db = root / "zoneinfo";
  std::filesystem::create_directories(db / "Europe");
  std::filesystem::create_directories(db / "posix/Europe");
  std::ofstream(db / "Europe/Berlin") << "TZif2 and the rest";
  std::ofstream(db / "UTC") << "TZif2 and the rest";
  std::ofstream(db / "posix/Europe/Berlin") << "TZif2 and the rest";
  std::ofstream(db / "zone.tab") << "DE\t+5230+01322\tEurope/Berlin\n";
  // A relative target is resolved from the link's own folder, so this leads to the Berlin file in
  // this database.
  std::filesystem::create_symlink("Europe/Berlin", db / "Germany");
  struct Case {
    const char* id;
    bool known;
  };
  // Being a file is not enough: zone.tab lacks the "TZif" start. Nor is reaching a zone file: the
  // ids through "posix/" and "../" do so and are still unknown.
  for (const Case& c :
       {Case{"Europe/Berlin", true}, Case{"UTC", true}, Case{"Germany", true}, Case{"Europe/Paris", false},
        Case{"Europe", false}, Case{"zone.tab", false}, Case{"posix/Europe/Berlin", false},
        Case{"../zoneinfo/UTC", false}, Case{"/UTC", false}, Case{"Europe//Berlin", false}, Case{"", false}})
    EXPECT_EQ(engine::IsKnownTimeZone(c.id, db), std::optional<bool>(c.known)) << c.id;
  // Without a database the answer is neither yes nor no, so it is an empty optional rather than
  // false.
  EXPECT_EQ(engine::IsKnownTimeZone("UTC", root / "nothing here"), std::nullopt);
}

}  // namespace
