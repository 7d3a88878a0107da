// The consent dialogs in the player's language: every shipped table holds
// every key, the device's language picks the table (English otherwise), a
// key a table lacks is a content error naming the language and the key, and
// each dialog's texts fit their boxes in every language, drawn headless with
// a screenshot per language and dialog kept under build/screenshots/consent/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/platform/window.h"
#include "engine/render/gl_backend.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/privacy/consent_strings.h"
#include "sdk/privacy/localized_text.h"
#include "tests/sdk/sdk_test_app.h"
#include "tests/support/web_skip.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;
namespace fs = std::filesystem;

// Reads the shipped file straight from the assets directory, past ConsentStrings, so the tests
// hold the loader's claims against the raw data. A missing or malformed file makes parse throw,
// which fails the calling test.
nlohmann::json Table(const std::string& language) {
  return nlohmann::json::parse(
      std::ifstream(fs::path(PROTOTYPES_ASSETS_DIR) / ConsentStrings::kFolder / (language + ".json")));
}

// Only the key names are kept, as a set, so two tables compare equal whatever order they list
// their texts in. The table must hold "strings": operator[] on a const json does not add a missing
// key.
std::set<std::string> Keys(const nlohmann::json& table) {
  std::set<std::string> keys;
  for (const auto& [key, text] : table["strings"].items()) keys.insert(key);
  return keys;
}

TEST(ConsentLanguages, EveryShippedTableHoldsEveryKeyOfTheEnglishOneAndNoOther) {
  const std::set<std::string> english = Keys(Table("en"));
  // Both dialogs, each of their five texts.
  for (const char* law : {"gdpr", "ccpa"})
    for (const char* part : {"title", "body", "accept", "refuse", "privacy"})
      EXPECT_TRUE(english.count(std::string(law) + "." + part)) << law << "." << part;
  // The list includes "en" itself, which compares equal to its own keys; for the others, set
  // equality catches a missing key as well as an extra one.
  for (const char* language : ConsentStrings::kLanguages) {
    SCOPED_TRACE(language);
    const nlohmann::json table = Table(language);
    // The language named inside the table has to match the file name it was loaded by, so a table
    // copied to a new name without editing this field fails.
    EXPECT_EQ(table["language"], language);
    EXPECT_EQ(Keys(table), english);
    for (const auto& [key, text] : table["strings"].items()) {
      // This has to be an ASSERT: get<std::string>() on the next line throws when the value is not
      // a string.
      ASSERT_TRUE(text.is_string()) << key;
      EXPECT_FALSE(text.get<std::string>().empty()) << key;
    }
  }
  // Translated, not copied: beyond English, no table repeats the English body.
  for (const char* language : ConsentStrings::kLanguages) {
    // Wrapped in std::string because comparing the const char* directly would compare addresses,
    // not letters.
    if (std::string(language) == "en") continue;
    EXPECT_NE(Table(language)["strings"]["gdpr.body"], Table("en")["strings"]["gdpr.body"]) << language;
  }
}

TEST(ConsentLanguages, TheDevicesLanguagePicksTheTableAndAnyOtherFallsBackToEnglish) {
  // Each pair is the device's language and the table expected. Case is ignored ("DE" gives "de")
  // and a region after "_" or "-" is dropped ("pt_BR" gives "pt"), but the part before it must
  // match whole: "deu" does not count as "de", nor does "d". Well-formed codes without a table,
  // such as "ja" and "fi", and the empty string end at "en".
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de"}, {"DE", "de"}, {"pt", "pt"}, {"pt_BR", "pt"}, {"sv-SE", "sv"}, {"en", "en"},
      {"ja", "en"}, {"", "en"},   {"d", "en"},  {"deu", "en"},   {"fi", "en"},    {"C", "en"},
  };
  for (const auto& [device, table] : cases) EXPECT_EQ(ConsentStrings::LanguageFor(device), table) << device;
}

TEST(ConsentLanguages, ATableIsReadOnceARunAndATableThatCannotBeReadGivesTheSameErrorWithoutReopeningIt) {
  PROTOTYPES_SKIP_ON_THE_WEB("FIFO");
  sdk_test::TestAssets assets;
  assets.Write("resources/Consent/Strings/fr.json",
               R"({"language": "fr", "strings": {"gdpr.title": "Vos données", "gdpr.body": "Corps"}})");
  sdk_test::SdkApp app(assets.Root());
  EXPECT_EQ(ConsentStrings::Text("fr", "gdpr.title"), "Vos données");
  // Each dialog text asks for its key; the table read for the first one answers the others.
  std::filesystem::remove(assets.Root() / "resources/Consent/Strings/fr.json");
  // The file is gone by now, so this text can only come from the table kept in memory by the
  // lookup above. It is a different key, which shows that the whole table is kept and not just the
  // one text.
  EXPECT_EQ(ConsentStrings::Text("fr", "gdpr.body"), "Corps");

  // A FIFO with no writer would block every open: it is refused once and the refusal kept.
  ASSERT_EQ(::mkfifo((assets.Root() / "resources/Consent/Strings/de.json").c_str(), 0644), 0);
  // The first pass meets the FIFO. The end of that pass puts a readable table in its place, and
  // the second pass must still get the FIFO's message. Were the file reopened, "gdpr.body" would
  // fail differently, since the replacement holds only "gdpr.title".
  for (const char* key : {"gdpr.title", "gdpr.body"}) {
    try {
      ConsentStrings::Text("de", key);
      // ADD_FAILURE records the failure and lets the loop go on, where FAIL would leave the test
      // before the second key.
      ADD_FAILURE() << key;
    } catch (const engine::ContentError& e) {
      EXPECT_STREQ(e.what(), "resources/Consent/Strings/de.json: (file): (file): is a FIFO, not a regular file");
    }
    std::filesystem::remove(assets.Root() / "resources/Consent/Strings/de.json");
    assets.Write("resources/Consent/Strings/de.json", R"({"strings": {"gdpr.title": "Ihre Daten"}})");
  }
}

TEST(ConsentLanguages, AKeyATableLacksIsAContentErrorNamingTheLanguageAndTheKeyAndTheEnglishTextStays) {
  sdk_test::TestAssets assets;
  assets.Write("resources/Consent/Strings/en.json",
               R"({"language": "en", "strings": {"gdpr.title": "Your data", "gdpr.body": "Body"}})");
  assets.Write("resources/Consent/Strings/fr.json", R"({"language": "fr", "strings": {"gdpr.title": "Vos données"}})");
  sdk_test::SdkApp app(assets.Root());
  try {
    // The English table does hold "gdpr.body", yet Text must not fall back to it: falling back to
    // English is for choosing a table, not for filling gaps in one.
    ConsentStrings::Text("fr", "gdpr.body");
    FAIL() << "expected a content error";
  } catch (const engine::ContentError& e) {
    EXPECT_STREQ(e.what(), "resources/Consent/Strings/fr.json: strings: gdpr.body: no text in language fr");
  }
  // A failed lookup leaves the table usable; the keys it does hold still answer.
  EXPECT_EQ(ConsentStrings::Text("fr", "gdpr.title"), "Vos données");
  try {
    // No sv.json was written, so here the table itself is missing. Only the path is looked for in
    // the message, which leaves the rest of the wording free.
    ConsentStrings::Text("sv", "gdpr.title");
    FAIL() << "expected a content error";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("resources/Consent/Strings/sv.json"), std::string::npos) << e.what();
  }

  // In a dialog: the text found is set, the one missing keeps the prefab's English and is logged.
  app.Locale().language = "fr";
  // The language is set before Load because the texts are checked straight after it, with no Step
  // between.
  app.Load([](engine::Scene& s) {
    for (const char* key : {"gdpr.title", "gdpr.body"}) {
      auto& go = s.CreateObject(key);
      // The object is named after its key so that Find can fetch it below, and it starts with
      // "English" so that an untouched text can be told from a replaced one. The key is assigned
      // after AddComponent returns, so the component can only act on it later than that.
      go.AddComponent<engine::Text>().SetText("English");
      go.AddComponent<LocalizedText>()._key = key;
    }
  });
  EXPECT_EQ(app.Scene().Find("gdpr.title")->GetComponent<engine::Text>()->GetText(), "Vos données");
  EXPECT_EQ(app.Scene().Find("gdpr.body")->GetComponent<engine::Text>()->GetText(), "English");
  // Counted rather than just searched for, so reporting the same missing text twice fails the test
  // too.
  int named = 0;
  for (const auto& line : app.Log().Captured())
    if (line.text.find("fr.json: strings: gdpr.body: no text in language fr") != std::string::npos) ++named;
  EXPECT_EQ(named, 1);
}

// One headless window in portrait format serves the whole suite; each dialog and language then
// gets its own app and its own GL backend on it. The static pointer owns the window from
// SetUpTestSuite to TearDownTestSuite, so it outlives every app drawn into it.
class ConsentDialogLooks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window = new engine::Window({.size = {1080, 1920}, .headless = true}); }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  inline static engine::Window* window = nullptr;
};

TEST_F(ConsentDialogLooks, EachDialogsTextsFitTheirBoxesInEveryLanguage) {
  const fs::path folder = fs::path(PROTOTYPES_ASSETS_DIR).parent_path() / "build" / "screenshots" / "consent";
  fs::create_directories(folder);
  for (const char* dialog : {"GDPR/GDPRDialog", "CCPA/CCPADialog"}) {
    for (const char* language : ConsentStrings::kLanguages) {
      SCOPED_TRACE(std::string(dialog) + " " + language);
      // A fresh app for each pair starts with an empty scene and its own log, so the error count
      // and the screenshot belong to this dialog and language alone.
      sdk_test::SdkApp app(PROTOTYPES_ASSETS_DIR);
      // The window's GL context has to be current before a backend is built on it, since GL calls
      // act on the current context.
      window->MakeCurrent();
      engine::RenderSystem::Current().SetBackend(std::make_unique<engine::GlBackend>(*window));
      app.Locale().language = language;
      app.Load([](engine::Scene&) {});
      engine::GameObject& prefab = *engine::Resources::Load<engine::GameObject>(dialog);
      engine::GameObject& copy = app.Scene().Instantiate(prefab, nullptr);
      // The frames must run before the measuring and the screenshot below, which both look at what
      // has been drawn.
      app.Step(2);
      EXPECT_EQ(app.Log().ErrorCount(), 0);
      std::vector<engine::Text*> texts;
      copy.GetComponentsInChildren(texts);
      ASSERT_EQ(texts.size(), 5u);
      const std::string english =
          Table("en")["strings"][std::string(dialog).substr(0, 4) == "GDPR" ? "gdpr.title" : "ccpa.title"];
      for (engine::Text* text : texts) {
        const engine::Vector2 box = text->GetGameObject().GetNode<engine::RectTransform>()->Size();
        const engine::Vector2 drawn = text->RenderedSize();
        // Without a lower bound, a text that drew nothing would pass both limits below.
        EXPECT_GT(drawn.y, 0) << text->GetGameObject().Name();
        // Half a unit of tolerance absorbs rounding: in a box 600 wide, 600.5 still fits and 601
        // does not.
        EXPECT_LE(drawn.x, box.x + 0.5f) << text->GetGameObject().Name() << ": " << text->GetText();
        EXPECT_LE(drawn.y, box.y + 0.5f) << text->GetGameObject().Name() << ": " << text->GetText();
      }
      if (std::string(language) != "en") {
        // This counts on the title being the first of the five texts that GetComponentsInChildren
        // returns; reordering the prefab would change what is compared here.
        EXPECT_NE(texts[0]->GetText(), english);
      }
      const std::string law = std::string(dialog).substr(0, 4) == "GDPR" ? "gdpr" : "ccpa";
      engine::RenderSystem::Current().ReadPixels().WritePng(folder / (law + "-" + language + ".png"));
      // The GL backend is replaced only after the pixels have been read, and before the app goes
      // out of scope at the end of this pass.
      engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>());
    }
  }
}

}  // namespace
