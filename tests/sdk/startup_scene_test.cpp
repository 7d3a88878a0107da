// The shipped start-up scene and dialog prefabs, run the way the app runs
// them: the real assets, the desktop device service with the command line's
// locale and time zone, the desktop Facebook SDK, fingers on the screen, and
// a data folder that a second run starts from. The hub is a stand-in scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/scene_file.h"
#include "engine/core/scene_director.h"
#include "engine/platform/platform_services.h"
#include "engine/storage/json_file_store.h"
#include "engine/storage/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/init/facebook_sdk.h"
#include "sdk/privacy/ccpa_dialog.h"
#include "sdk/privacy/gdpr_dialog.h"
#include "sdk/privacy/privacy_data_manager.h"
#include "tests/sdk/sdk_test_app.h"
#include "tests/support/web_skip.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;

std::vector<engine::SceneEntry> AppScenes() {
  return {{"Startup", [](engine::Scene& s) { engine::LoadSceneFile(s, "scenes/Startup.scene.json"); }},
          {"Hub", [](engine::Scene& s) { s.CreateObject("Hub"); }}};
}

// One run of the app from the start-up scene, as `prototypes --locale L --timezone Z` does it.
class AppRun {
 public:
  AppRun(const std::filesystem::path& dataDir, const char* locale, const char* zone)
      : app(PROTOTYPES_ASSETS_DIR, dataDir) {
    auto& services = app.App().Get<engine::PlatformServices>();
    services.SetLocale(std::make_unique<engine::DesktopDeviceLocale>(locale, zone));
    app.App().Get<Tavrin::SDKManagement::Runtime::FacebookSdks>().Set(
        std::make_unique<Tavrin::SDKManagement::Runtime::DesktopFacebookSdk>(app.App().GetScheduler()));
    app.Load(AppScenes());
  }

  std::string Active() { return app.Scene().Name(); }
  template <class T>
  T* Find() {
    return app.Scene().FindObjectOfType<T>();
  }
  engine::GameObject& Object(std::string_view path) {
    engine::GameObject* at = nullptr;
    for (std::size_t begin = 0; begin <= path.size();) {
      std::size_t end = path.find('/', begin);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view name = path.substr(begin, end - begin);
      engine::GameObject* next = nullptr;
      if (!at) next = app.Scene().Find(name);
      else
        for (engine::Transform* child : at->GetTransform().Children())
          if (child->GetGameObject().Name() == name) next = &child->GetGameObject();
      if (!next) throw std::out_of_range("no object " + std::string(path));
      at = next;
      begin = end + 1;
    }
    return *at;
  }
  // A finger down and up on the middle of a UI object.
  void Tap(std::string_view path) {
    auto corners = Object(path).GetNode<engine::RectTransform>()->GetWorldCorners();
    const engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    app.Down(0, middle);
    app.Step();
    app.Up(0, middle);
    app.Step();
  }

  sdk_test::SdkApp app;
};

TEST(StartupScene, AGermanPlayerGetsTheGDPRDialogUntilAnsweringThenTheHub) {
  sdk_test::TestDataDir data;
  {
    AppRun run(data.Path(), "de_DE", "Europe/Berlin");
    run.app.StepSeconds(10);
    ASSERT_NE(run.Find<GDPRDialog>(), nullptr) << "the dialog is up";
    EXPECT_EQ(run.Find<CCPADialog>(), nullptr);
    EXPECT_EQ(run.Active(), "Startup") << "and stays up";
    // In the language of the de_DE locale.
    EXPECT_EQ(run.Object("GDPRDialog/Panel/Title").GetComponent<engine::Text>()->GetText(), "Deine Daten, deine Wahl");

    run.Tap("GDPRDialog/Panel/PrivacyButton");
    EXPECT_EQ(run.app.Browser().opened.size(), 1u) << "the policy opens, the dialog stays";
    ASSERT_NE(run.Find<GDPRDialog>(), nullptr);

    run.Tap("GDPRDialog/Panel/PlayButton");
    EXPECT_EQ(engine::Preferences::GetInt("gdpr_accept", -1), 1);
    run.app.StepSeconds(0.5f);
    EXPECT_EQ(run.Active(), "Hub");
    EXPECT_EQ(engine::Preferences::GetInt("priv_accept", -1), 1);
    EXPECT_EQ(run.app.Log().ErrorCount(), 0);
  }
  // A second start from the same data: the answer is known, no dialog, the hub after the minimum time.
  AppRun again(data.Path(), "de_DE", "Europe/Berlin");
  again.app.StepSeconds(1);
  EXPECT_EQ(again.Find<GDPRDialog>(), nullptr);
  again.app.StepSeconds(2.1f);
  EXPECT_EQ(again.Active(), "Hub");
  EXPECT_TRUE(again.app.Log().Contains(engine::LogLevel::Info, "automatic app-event logging on"));
}

TEST(StartupScene, AnAnswerThatCannotBeStoredHoldsForTheRunAndIsAskedAgainNextTime) {
  PROTOTYPES_SKIP_ON_THE_WEB("writer thread, whose temporary file this test blocks");
  sdk_test::TestDataDir data;
  // A non-empty folder where the preferences' temporary file goes: no write gets through, root or not.
  std::filesystem::create_directories(data.Path() / (".preferences.json.tmp-" + std::to_string(getpid())) / "x");
  {
    AppRun run(data.Path(), "de_DE", "Europe/Berlin");
    run.app.StepSeconds(4);
    ASSERT_NE(run.Find<GDPRDialog>(), nullptr);
    run.Tap("GDPRDialog/Panel/PlayButton");
    EXPECT_EQ(PrivacyDataManager::GetGDPRConsentState(), ConsentState::Accepted);
    run.app.StepSeconds(0.5f);
    EXPECT_EQ(run.Find<GDPRDialog>(), nullptr) << "the dialog goes";
    EXPECT_EQ(run.Active(), "Hub");
    EXPECT_EQ(run.app.Log().ErrorCount(), 0);
    // The answer is written off the frame; a failure is told once the write ends.
    run.app.App().GetPreferences().WaitForWrites();
    EXPECT_EQ(run.app.Log().WarningCount(), 1);
    EXPECT_TRUE(run.app.Log().Contains(engine::LogLevel::Warning, "will be asked again next time"));
  }
  AppRun again(data.Path(), "de_DE", "Europe/Berlin");
  again.app.StepSeconds(4);
  EXPECT_NE(again.Find<GDPRDialog>(), nullptr) << "nothing was stored, so the question comes again";
}

TEST(StartupScene, ACalifornianPlayerGetsTheCCPADialogAndRefusingLimitsDataUse) {
  sdk_test::TestDataDir data;
  AppRun run(data.Path(), "en_US", "America/Los_Angeles");
  run.app.StepSeconds(5);
  ASSERT_NE(run.Find<CCPADialog>(), nullptr);
  EXPECT_EQ(run.Find<GDPRDialog>(), nullptr);
  run.Tap("CCPADialog/Panel/RefuseButton");
  EXPECT_EQ(engine::Preferences::GetInt("ccpa_accept", -1), 0);
  run.app.StepSeconds(0.5f);
  EXPECT_EQ(run.Active(), "Hub");
  EXPECT_TRUE(run.app.Log().Contains(engine::LogLevel::Info, "data-processing options [LDU], country 1, state 1000"));
}

TEST(StartupScene, AJapanesePlayerSeesNoDialogAndTheHubAfterThreeSeconds) {
  sdk_test::TestDataDir data;
  AppRun run(data.Path(), "ja_JP", "Asia/Tokyo");
  run.app.StepSeconds(2.9f);
  EXPECT_EQ(run.Active(), "Startup");
  EXPECT_EQ(run.Find<ConsentDialog>(), nullptr);
  // The loading screen animates its dots meanwhile.
  const std::string& loading = run.Object("Canvas/Loading").GetComponent<engine::Text>()->GetText();
  EXPECT_EQ(loading.rfind("Now Loading", 0), 0u) << loading;
  run.app.StepSeconds(0.2f);
  EXPECT_EQ(run.Active(), "Hub");
  EXPECT_EQ(run.app.Log().ErrorCount(), 0);
  EXPECT_EQ(run.app.Log().WarningCount(), 0);
}

TEST(StartupScene, TheLoadingTextCyclesItsDots) {
  sdk_test::TestDataDir data;
  AppRun run(data.Path(), "ja_JP", "Asia/Tokyo");
  std::vector<std::string> seen;
  for (int frame = 0; frame < 100; ++frame) {  // 1.67 s: a step every 0.3 s
    run.app.Step();
    const std::string& text = run.Object("Canvas/Loading").GetComponent<engine::Text>()->GetText();
    if (seen.empty() || seen.back() != text) seen.push_back(text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Now Loading", "Now Loading.", "Now Loading..", "Now Loading...",
                                            "Now Loading", "Now Loading."}));
}

}  // namespace
