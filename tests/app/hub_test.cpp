// The hub: a button per prototype, the built ones open their scene, and
// Escape brings any prototype back to the hub; the buttons pop up in turn
// and press down with a click.
#include <gtest/gtest.h>

#include "app/build_list.h"
#include "app/hub.h"
#include "app/registration.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/recording_sound_player.h"
#include "tests/support/test_app.h"

namespace {

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes(app.App());
    app.App().GetScenes().SetBuildList(app::AppBuildList());
    app::InstallBackToHub(app.App());
    app.App().GetScenes().LoadSceneNow(app.App().GetScenes().IndexOf("Hub"));
    app.Step();
  }
  // Taps the middle of an object's rectangle (an overlay canvas: world units are screen pixels).
  void Tap(const engine::GameObject& object) {
    auto corners = object.GetNode<engine::RectTransform>()->GetWorldCorners();
    engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    app.Down(0, centre);
    app.Step();
    app.Up(0, centre);
    app.Step();
  }
  test_support::TestApp app;
};

TEST_F(HubTest, ListsEveryPrototypeAndOnlyTheBuiltOnesCanBePressed) {
  auto& list = *app.Scene().Find("Canvas")->GetTransform().Find("List");
  ASSERT_EQ(list.ChildCount(), static_cast<int>(app::Prototypes().size()));
  for (int i = 0; i < list.ChildCount(); ++i) {
    auto& button = list.GetChild(i).GetGameObject();
    const auto& p = app::Prototypes()[static_cast<std::size_t>(i)];
    EXPECT_EQ(button.Name(), p.scene);
    bool built = app.App().GetScenes().IndexOf(p.scene) >= 0;
    EXPECT_EQ(button.GetComponent<engine::Button>()->Interactable(), built) << p.scene;
    EXPECT_EQ(button.GetComponentInChildren<engine::Text>()->GetText(), p.Caption(built));
  }
  EXPECT_TRUE(list.GetChild(0).GetGameObject().GetComponent<engine::Button>()->Interactable());
}

TEST_F(HubTest, APressOpensThePrototypeAndEscapeComesBack) {
  auto& list = *app.Scene().Find("Canvas")->GetTransform().Find("List");
  Tap(list.GetChild(0).GetGameObject());
  EXPECT_EQ(app.Scene().Name(), "ConnectBattle");
  app.Key("Escape", true);
  app.Step(2);
  app.Key("Escape", false);
  EXPECT_EQ(app.Scene().Name(), "Hub");
  // Escape on the hub itself stays there.
  app.Key("Escape", true);
  app.Step(2);
  EXPECT_EQ(app.Scene().Name(), "Hub");
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST_F(HubTest, TheBackpackButtonOpensTheBoardAndEscapeComesBack) {
  auto& list = *app.Scene().Find("Canvas")->GetTransform().Find("List");
  app.Step(60);  // the second button pops up after the first
  Tap(list.GetChild(1).GetGameObject());
  EXPECT_EQ(app.Scene().Name(), "Backpack");
  app.Key("Escape", true);
  app.Step(2);
  EXPECT_EQ(app.Scene().Name(), "Hub");
  EXPECT_EQ(app.Log().ErrorCount(), 0);
  EXPECT_EQ(app.Log().WarningCount(), 0);
}

TEST_F(HubTest, ADisabledButtonOpensNothing) {
  // A build without the ship prototype: its button stays, dimmed, and a tap on it opens nothing.
  auto entries = app::AppBuildList();
  std::erase_if(entries, [](const engine::SceneEntry& e) { return e.name == "Ship"; });
  app.App().GetScenes().SetBuildList(entries);
  app.App().GetScenes().LoadSceneNow(app.App().GetScenes().IndexOf("Hub"));
  app.Step(60);
  auto& ship = *app.Scene().Find("Canvas")->GetTransform().Find("List")->Find("Ship");
  EXPECT_FALSE(ship.GetGameObject().GetComponent<engine::Button>()->Interactable());
  Tap(ship.GetGameObject());
  EXPECT_EQ(app.Scene().Name(), "Hub");
}

TEST_F(HubTest, TheButtonsPopUpOneAfterAnotherAndPressDownWithAClick) {
  auto& list = *app.Scene().Find("Canvas")->GetTransform().Find("List");
  auto scale = [&](int i) { return list.GetChild(i).LocalScale().x; };
  const int last = list.ChildCount() - 1;
  app.StepSeconds(0.1f);
  EXPECT_GT(scale(0), 0.5f);
  EXPECT_EQ(scale(last), 0);  // still waiting its turn
  for (int i = 1; i <= last; ++i) EXPECT_LE(scale(i), scale(i - 1) + 0.2f) << i;
  app.StepSeconds(0.4f + app::HubMenu::kPopUpStagger * static_cast<float>(last));
  for (int i = 0; i <= last; ++i) EXPECT_NEAR(scale(i), 1, 1e-4f) << i;

  test_support::RecordingSoundPlayer sounds;
  auto corners = list.GetChild(0).GetGameObject().GetNode<engine::RectTransform>()->GetWorldCorners();
  const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  app.Down(0, centre);
  app.StepSeconds(0.3f);
  EXPECT_NEAR(scale(0), 0.88f, 1e-4f);
  EXPECT_TRUE(sounds.Plays().empty());
  app.Up(0, centre);
  app.Step();
  ASSERT_EQ(sounds.Plays().size(), 1u);
  EXPECT_EQ(sounds.Plays()[0].clip, "click");
}

}  // namespace
