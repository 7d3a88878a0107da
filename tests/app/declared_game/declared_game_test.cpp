// A prototype declared in a folder of its own (sample/) and named on one
// CMake line reaches the hub, the build list and the type list, with nothing
// of app/ or assets/ touched: this program's list holds it after the shipped
// prototypes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/build_list.h"
#include "app/hub.h"
#include "app/registration.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/type_description.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/app/declared_game/sample/sample_prototype.h"
#include "tests/support/program_run.h"
#include "tests/support/test_app.h"

namespace {

TEST(DeclaredGame, ItsSceneFollowsTheShippedPrototypesInTheBuildList) {
  test_support::TestApp app;
  std::vector<std::string> names;
  for (const engine::SceneEntry& entry : app::AppBuildList()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Startup", "Hub", "ConnectBattle", "Backpack", "Snake", "Ball", "Ragdoll",
                                             "Ship", "CameraFit", "Tutorial", "Sample", "Demo"}));
}

TEST(DeclaredGame, ABuildJsonListingADeclaredSceneTooIsRefusedNamingIt) {
  test_support::TemporaryFolder assets;
  std::ofstream(assets.Path() / "build.json") << R"({"scenes": ["Hub", "ConnectBattle"]})";
  std::filesystem::create_directories(assets.Path() / "scenes");
  for (const char* scene : {"Hub", "ConnectBattle"})
    std::ofstream(assets.Path() / "scenes" / (std::string(scene) + ".scene.json")) << R"({"objects": []})";
  engine::AppOptions options = test_support::QuietOptions();
  options.assetsDir = assets.Path();
  test_support::TestApp app(options);
  try {
    app::AppBuildList();
    ADD_FAILURE() << "listed";
  } catch (const engine::ContentError& e) {
    EXPECT_STREQ(
        e.what(),
        "build.json: (file): (file): scene 'ConnectBattle' of prototype 'connect' is listed twice (a prototype's "
        "scenes come from its declaration)");
  }
}

TEST(DeclaredGame, ItsTypesAreRegisteredAndListed) {
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  const engine::TypeRegistry& types = app.App().Get<engine::Content>().Types();
  EXPECT_NE(types.Find<sample::SampleMarker>(), nullptr);
  EXPECT_NE(engine::DescribeTypes(types).find("component  SampleMarker\n"), std::string::npos);
}

TEST(DeclaredGame, TheHubOffersItAndItsEntryBuildsItsScene) {
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  app.App().GetScenes().SetBuildList(app::AppBuildList());
  app.App().GetScenes().LoadSceneNow(app.App().GetScenes().IndexOf("Hub"));
  app.Step();
  auto& list = *app.Scene().Find("Canvas")->GetTransform().Find("List");
  ASSERT_EQ(list.ChildCount(), 9);
  engine::GameObject& button = list.GetChild(8).GetGameObject();
  EXPECT_EQ(button.Name(), "Sample");
  ASSERT_TRUE(button.GetComponent<engine::Button>()->Interactable());
  // Its title is in no string table yet: the entry shows the scene's name, with one warning.
  EXPECT_EQ(button.GetComponentInChildren<engine::Text>()->GetText(), "Sample");
  EXPECT_EQ(app.Log().ErrorCount(), 0);
  // (A machine without an audio device adds its own warning when the buttons ready their click.)
  const auto& lines = app.Log().Captured();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const engine::LogLine& l) {
                            return l.level == engine::LogLevel::Warning && l.text.starts_with("hub:");
                          }),
            1);
  app.StepSeconds(1.5f);  // every entry has popped up
  // The entries share the list's height, so a ninth still lies wholly on the screen
  // (an overlay canvas: world units are screen pixels).
  const auto corners = button.GetNode<engine::RectTransform>()->GetWorldCorners();
  for (const auto& corner : corners) {
    EXPECT_GE(corner.y, 0) << "below the screen";
    EXPECT_LE(corner.y, static_cast<float>(engine::Screen::Height())) << "above the screen";
  }
  const auto& above = *list.GetChild(7).GetGameObject().GetNode<engine::RectTransform>();
  EXPECT_GE(above.GetWorldCorners()[0].y, corners[1].y) << "entries overlap";
  // A tap on its entry builds the scene its declaration names.
  const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  app.Down(0, centre);
  app.Step();
  app.Up(0, centre);
  app.Step(2);
  ASSERT_EQ(app.Scene().Name(), "Sample");
  ASSERT_NE(app.Scene().Find("Marker"), nullptr);
  EXPECT_NE(app.Scene().Find("Marker")->GetComponent<sample::SampleMarker>(), nullptr);
}

}  // namespace
