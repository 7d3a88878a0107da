// The region checks as content defines them: tools read from asset files
// with their CountryData records, asked against the device double.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/content/resources.h"
#include "sdk/privacy/privacy_target_check_tool.h"
#include "tests/sdk/sdk_test_app.h"

namespace {

using Tavrin::SDKManagement::Runtime::PrivacyTargetCheckTool;

class TargetCheckTool : public testing::Test {
 protected:
  // The order of records and zones is what the query counts below rest on: DE before FR, and
  // Berlin, Busingen, Paris. The Empty record has a code but no TimeZones, so zone_none has a
  // record to visit yet no zone to compare. The null in code_hole stands for a slot with no record
  // at all.
  TargetCheckTool() {
    assets
        .Write("resources/Countries/DE.asset.json",
               R"({"type": "CountryData", "CountryCode": "DE", "TimeZones": ["Europe/Berlin", "Europe/Busingen"]})")
        .Write("resources/Countries/FR.asset.json",
               R"({"type": "CountryData", "CountryCode": "FR", "TimeZones": ["Europe/Paris"]})")
        .Write("resources/Countries/Empty.asset.json", R"({"type": "CountryData", "CountryCode": "XX"})")
        .Write("resources/Tools/code.asset.json", Tool("CountryCodePrivacyCheckTool", {"DE", "FR"}))
        .Write("resources/Tools/zone.asset.json", Tool("TimeZonePrivacyCheckTool", {"DE", "FR"}))
        .Write("resources/Tools/code_none.asset.json", Tool("CountryCodePrivacyCheckTool", {}))
        .Write("resources/Tools/zone_none.asset.json", Tool("TimeZonePrivacyCheckTool", {"Empty"}))
        .Write("resources/Tools/code_hole.asset.json",
               R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": [null]})");
  }

  // Builds a tool's JSON with its records as asset references, in the order given. {"DE", "FR"}
  // becomes two {"asset": ...} entries with a comma between them, and {} becomes an empty array.
  static std::string Tool(const char* type, std::initializer_list<const char*> countries) {
    std::string list;
    for (const char* c : countries)
      list += std::string(list.empty() ? "" : ", ") + R"({"asset": "resources/Countries/)" + c + R"(.asset.json"})";
    return std::string(R"({"type": ")") + type + R"(", "_countryDatas": [)" + list + "]}";
  }

  // Takes the file name without folder or extension: "code" loads resources/Tools/code.asset.json.
  bool Ask(const char* tool) {
    return engine::Resources::Load<PrivacyTargetCheckTool>(std::string("Tools/") + tool)->IsTarget();
  }

  sdk_test::TestAssets assets;
  // Built before the constructor's body writes the files, which is early enough because a tool is
  // loaded only when Ask names it. It needs assets declared above it for the root path.
  sdk_test::SdkApp app{assets.Root()};
};

TEST_F(TargetCheckTool, CountryCodeMatchesExactlyAndStopsAtTheFirstMatch) {
  struct Case {
    const char* country;
    bool target;
    int queries;  // one device question per record tried
  };
  // DE is the first record, so one question settles it; FR takes two. A country that matches
  // neither, "de" included, also costs two, one for each record.
  for (const Case& c :
       {Case{"DE", true, 1}, Case{"FR", true, 2}, Case{"de", false, 2}, Case{"GB", false, 2}, Case{"", false, 2}}) {
    app.Locale().country = c.country;
    // The double keeps adding to its counter, so it is reset to make each case's count its own.
    app.Locale().countryQueries = 0;
    EXPECT_EQ(Ask("code"), c.target) << "country '" << c.country << "'";
    EXPECT_EQ(app.Locale().countryQueries, c.queries) << "country '" << c.country << "'";
  }
  EXPECT_EQ(app.Locale().timeZoneQueries, 0);
}

TEST_F(TargetCheckTool, TimeZoneMatchesAnyZoneOfAnyRecordWhateverTheCountry) {
  app.Locale().country = "JP";  // the records' codes play no part
  struct Case {
    const char* zone;
    bool target;
    int queries;  // one device question per zone tried
  };
  // Europe/Paris is reached only after both of DE's zones, hence three questions, the same number
  // as a zone that matches nothing.
  for (const Case& c : {Case{"Europe/Berlin", true, 1}, Case{"Europe/Busingen", true, 2}, Case{"Europe/Paris", true, 3},
                        Case{"europe/paris", false, 3}, Case{"Asia/Tokyo", false, 3}}) {
    app.Locale().timeZone = c.zone;
    app.Locale().timeZoneQueries = 0;
    EXPECT_EQ(Ask("zone"), c.target) << c.zone;
    EXPECT_EQ(app.Locale().timeZoneQueries, c.queries) << c.zone;
  }
  EXPECT_EQ(app.Locale().countryQueries, 0);
}

TEST_F(TargetCheckTool, EmptyListsAnswerNoWithoutAskingTheDevice) {
  // Both values would match the DE record, so a no can only come from the lists being empty.
  app.Locale().country = "DE";
  app.Locale().timeZone = "Europe/Berlin";
  EXPECT_FALSE(Ask("code_none"));
  EXPECT_FALSE(Ask("zone_none"));
  EXPECT_EQ(app.Locale().countryQueries, 0);
  EXPECT_EQ(app.Locale().timeZoneQueries, 0);
}

TEST_F(TargetCheckTool, AnEmptySlotInTheListIsAnErrorNamingTheTool) {
  try {
    Ask("code_hole");
    // FAIL records the failure and returns from the test, so it does not end up in the handler
    // below.
    FAIL() << "an empty record slot was accepted";
  } catch (const std::invalid_argument& e) {
    // The message must give the asset's path and the index of the slot, here 0, so that whoever
    // edits the content can find the hole.
    EXPECT_NE(std::string(e.what()).find("resources/Tools/code_hole.asset.json: _countryDatas[0]"), std::string::npos)
        << e.what();
  }
}

}  // namespace
