// The hub's and the scenes' own texts in the player's language: every text
// a scene file gives a string-table key shows that key's text in the table
// of the device's language, English where the app ships no table for it,
// and the hub's buttons are captioned the same way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/build_list.h"
#include "app/hub.h"
#include "app/registration.h"
#include "engine/core/transform.h"
#include "engine/platform/device_locale.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/text.h"
#include "sdk/privacy/consent_strings.h"
#include "sdk/privacy/localized_text.h"
#include "tests/support/test_app.h"

namespace {

using Tavrin::SDKManagement::Runtime::ConsentStrings;
using Tavrin::SDKManagement::Runtime::LocalizedText;

// Starts the app under a given device locale, loads shipped scenes by name and compares the texts
// on their objects with the string tables. The fixture prepares one app per locale, and its tests
// take the expected wording from the same tables through the language worked out from the locale.
// A separate test compares German wording with literals. In each test the locale and the build
// list are set before a scene loads, and a frame is stepped before texts are read.
class SceneLanguages : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    app::RegisterAllTypes(app.App());
    app.App().Get<engine::PlatformServices>().SetLocale(std::make_unique<engine::DesktopDeviceLocale>(GetParam()));
    app.App().GetScenes().SetBuildList(app::AppBuildList());
  }
  // The first two letters of the locale pick the table: "de_DE" gives "de", while "ja_JP" gives
  // "ja", for which LanguageFor answers with the English table.
  std::string Table() const { return ConsentStrings::LanguageFor(std::string(GetParam()).substr(0, 2)); }
  test_support::TestApp app;
};

TEST_P(SceneLanguages, EveryKeyedTextOfEverySceneShowsTheTableOfTheDevicesLanguage) {
  for (const char* scene :
       {"Startup", "Hub", "ConnectBattle", "Backpack", "Snake", "Ball", "Ragdoll", "Ship", "CameraFit", "Tutorial"}) {
    SCOPED_TRACE(scene);
    app.App().GetScenes().LoadSceneNow(app.App().GetScenes().IndexOf(scene));
    app.Step();
    // Gathered anew for each scene, across all its root objects, so texts of the previous scene
    // are not checked again.
    std::vector<LocalizedText*> keyed;
    for (engine::GameObject* root : app.Scene().RootObjects()) root->GetComponentsInChildren(keyed);
    EXPECT_GE(keyed.size(), 1u) << "a scene with texts of its own keys them";
    for (LocalizedText* text : keyed)
      EXPECT_EQ(text->GetComponent<engine::Text>()->GetText(), ConsentStrings::Text(Table(), text->_key))
          << text->GetGameObject().Name() << ": " << text->_key;
  }
  // One app runs through the whole list of scenes, so this covers errors logged by any of them.
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST_P(SceneLanguages, TheHubsButtonsAreCaptionedInTheDevicesLanguage) {
  app.App().GetScenes().LoadSceneNow(app.App().GetScenes().IndexOf("Hub"));
  app.Step();
  auto& list = *app.Scene().Find("Canvas")->GetTransform().Find("List");
  // Must stop the test on a mismatch: the loop below uses the child's index to look up the
  // prototype, and a longer list would read past the end.
  ASSERT_EQ(list.ChildCount(), static_cast<int>(app::Prototypes().size()));
  for (int i = 0; i < list.ChildCount(); ++i) {
    const app::Prototype& p = app::Prototypes()[static_cast<std::size_t>(i)];
    const std::string caption = list.GetChild(i).GetGameObject().GetComponentInChildren<engine::Text>()->GetText();
    // Tests for a prefix, not equality: rfind from position 0 returns 0 only when the caption
    // starts with the title, so more text may follow it.
    EXPECT_EQ(caption.rfind(ConsentStrings::Text(Table(), p.titleKey), 0), 0u) << caption;
  }
}

// German and French have tables; Japanese has none and falls back to English.
INSTANTIATE_TEST_SUITE_P(Languages, SceneLanguages, ::testing::Values("de_DE", "fr_FR", "ja_JP", "en_GB"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

// The expected words are literals because a comparison with the table alone would still pass if
// the German table held English text.
TEST(SceneLanguagesShipped, AGermanHubSaysItInGerman) {
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  app.App().Get<engine::PlatformServices>().SetLocale(std::make_unique<engine::DesktopDeviceLocale>("de_DE"));
  app.App().GetScenes().SetBuildList(app::AppBuildList());
  app.App().GetScenes().LoadSceneNow(app.App().GetScenes().IndexOf("Hub"));
  app.Step();
  auto& list = *app.Scene().Find("Canvas")->GetTransform().Find("List");
  EXPECT_EQ(list.GetChild(0).GetGameObject().GetComponentInChildren<engine::Text>()->GetText(), "Buchstabenkette");
  std::vector<LocalizedText*> keyed;
  for (engine::GameObject* root : app.Scene().RootObjects()) root->GetComponentsInChildren(keyed);
  // Stays false when no text carries the key, so a missing hint fails just as a wrong one does.
  bool hint = false;
  for (LocalizedText* text : keyed)
    if (text->_key == "hub.hint")
      hint = text->GetComponent<engine::Text>()->GetText() == "Wähle ein Spiel. Escape/Zurück führt hierher.";
  EXPECT_TRUE(hint);
}

}  // namespace
