// App-wide odds and ends: the launch settings, the pause/focus/quit handler
// that survives scene loads, and the small records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/storage/save_store.h"
#include "framework/application_handler.h"
#include "framework/game_settings.h"
#include "framework/save_data.h"
#include "framework/scene_object.h"
#include "framework/system_data.h"
#include "tests/support/test_app.h"

namespace {

using GameSystem::ApplicationHandler;

// A scene whose own Awake asks for other run settings than the launch ones.
class SlowSceneSettings : public engine::Component {
 public:
  bool awoken = false;

 protected:
  // Runs during the load and differs from the launch settings, so the value left at the end tells
  // which of the two wrote last.
  void Awake() override {
    awoken = true;
    engine::App::Current().GetRunSettings() = {30, 1};
  }
};

// Used under two scene names below, so each load creates a fresh handler and runs the settings'
// Awake again.
void BuildMenu(engine::Scene& scene) {
  scene.CreateObject("Lifecycle").AddComponent<ApplicationHandler>();
  scene.CreateObject("Settings").AddComponent<SlowSceneSettings>();
}

TEST(GameSettingsTest, LaunchSetsSixtyFramesAndNoVSyncOnceAfterTheFirstScenesAwakes) {
  test_support::TestApp app;
  // Has to be in place before the first load, since that load is what triggers it.
  app.App().GetScenes().OnFirstSceneLoaded(GameSystem::GameSettings::Load);
  app.Load({{"Menu", BuildMenu}, {"Other", BuildMenu}});
  // Awake asked for 30 during this load, so 60 means the launch settings were applied after it. In
  // the opposite order 30 would remain.
  EXPECT_EQ(app.App().GetRunSettings().targetFrameRate, 60);
  EXPECT_EQ(app.App().GetRunSettings().vSyncCount, 0);
  // Other's Awake writes 30 again. Nothing puts 60 back, because the launch hook has already had
  // its one call.
  engine::SceneManager::LoadScene("Other");
  app.Step();
  EXPECT_EQ(app.App().GetRunSettings().targetFrameRate, 30) << "later loads do not apply the launch settings";
}

class ApplicationHandlerTest : public ::testing::Test {
 protected:
  // Subscribes before any scene is loaded and turns each notification into a word, so one list
  // shows both what arrived and in which order. The lambdas hold this, which ties them to the
  // fixture's lifetime.
  ApplicationHandlerTest() {
    _subscriptions.push_back(ApplicationHandler::ApplicationPause.Subscribe(
        [this](const bool& paused) { calls.push_back(paused ? "pause" : "resume"); }));
    _subscriptions.push_back(ApplicationHandler::ApplicationFocus.Subscribe(
        [this](const bool& focused) { calls.push_back(focused ? "focus" : "blur"); }));
    _subscriptions.push_back(ApplicationHandler::ApplicationQuit.Subscribe([this] { calls.push_back("quit"); }));
  }
  // The streams are process-wide: each test withdraws what it added.
  ~ApplicationHandlerTest() override {
    // Without this, a notification in a later test would call a lambda whose fixture is already
    // destroyed. It runs before the members go, so whatever the app raises while being torn down
    // no longer reaches the list.
    for (auto& s : _subscriptions) s.Dispose();
  }

  test_support::TestApp app;
  std::vector<std::string> calls;

 private:
  std::vector<engine::Subscription> _subscriptions;
};

using Calls = std::vector<std::string>;

TEST_F(ApplicationHandlerTest, ForwardsPauseResumeFocusAndQuit) {
  // One load makes one handler, so each notification is expected exactly once.
  app.Load(BuildMenu);
  app.App().NotifyPause(true);
  app.App().NotifyPause(false);
  app.App().NotifyFocus(false);
  app.App().NotifyFocus(true);
  app.App().NotifyQuit();
  EXPECT_EQ(calls, (Calls{"pause", "resume", "blur", "focus", "quit"}));
}

TEST_F(ApplicationHandlerTest, SurvivesLoadsSoASceneLoadedTwiceForwardsEverythingTwice) {
  app.Load({{"Menu", BuildMenu}, {"Game", [](engine::Scene& s) { s.CreateObject("Empty"); }}});
  // Menu is already the running scene. Loading it again builds a second handler while the first
  // lives on, and the load of Game then shows that both outlast the scene they came from.
  engine::SceneManager::LoadScene("Menu");
  app.Step();
  engine::SceneManager::LoadScene("Game");
  app.Step();
  std::vector<ApplicationHandler*> handlers;
  app.App().GetScenes().PersistentScene().FindObjectsOfType(handlers);
  EXPECT_EQ(handlers.size(), 2u);
  app.App().NotifyPause(true);
  app.App().NotifyFocus(true);
  app.App().NotifyQuit();
  // Each notification reaches both handlers before the next one is sent, hence the pairs. Nothing
  // removes duplicates, so a scene that is entered repeatedly adds a handler every time.
  EXPECT_EQ(calls, (Calls{"pause", "pause", "focus", "focus", "quit", "quit"}));
}

// Counts its own hooks, wherever its object ends up.
class Probe : public engine::Component {
 public:
  // Exactly 1 is expected after the load: 0 would mean the object was skipped, 2 that it was woken
  // again when it changed scenes.
  int awakes = 0;
  int updates = 0;

 protected:
  void Awake() override { ++awakes; }
  void Update() override { ++updates; }
};

TEST_F(ApplicationHandlerTest, EverythingBesideAndAfterTheHandlerStillWakesAndRuns) {
  app.Load({{"Menu",
             [](engine::Scene& s) {
               engine::GameObject& lifecycle = s.CreateObject("Lifecycle");
               // Added before the Probe, so the Probe comes after the handler on the same object.
               // The child and the later object cover the other two places where a wake-up could
               // get lost.
               lifecycle.AddComponent<ApplicationHandler>();
               lifecycle.AddComponent<Probe>();
               s.CreateObject("Child", &lifecycle.GetTransform()).AddComponent<Probe>();
               s.CreateObject("Later").AddComponent<Probe>();
             }},
            {"Game", [](engine::Scene& s) { s.CreateObject("Empty"); }}});
  std::vector<Probe*> probes;
  // The two searches add to one list: Lifecycle and its child are in the persistent scene, Later
  // is in the loaded one, which makes three.
  app.App().GetScenes().PersistentScene().FindObjectsOfType(probes);
  app.Scene().FindObjectsOfType(probes);
  ASSERT_EQ(probes.size(), 3u);
  for (Probe* p : probes) EXPECT_EQ(p->awakes, 1) << p->GetGameObject().Name();
  // The first entry comes from the persistent scene, so the pointer stays good after the load
  // below. The probe on Later goes away with Menu and must not be used from there on.
  Probe* kept = probes[0];
  engine::SceneManager::LoadScene("Game");
  app.Step(2);
  EXPECT_EQ(kept->updates, 2) << "the surviving object keeps its per-frame calls";
}

TEST(RecordsTest, SceneObjectConvertsBothWaysAndLoadsByName) {
  GameSystem::SceneObject target = std::string("Next");
  EXPECT_EQ(static_cast<std::string>(target), "Next");
  std::string back = target;
  EXPECT_EQ(back, "Next");
  EXPECT_EQ(static_cast<std::string>(GameSystem::SceneObject()), "");

  test_support::TestApp app;
  app.Load({{"First", [](engine::Scene&) {}}, {"Next", [](engine::Scene&) {}}});
  // The record is passed as it is and turns into the scene's name by its conversion to a string.
  engine::SceneManager::LoadScene(target);
  app.Step();
  EXPECT_EQ(app.Scene().Name(), "Next");
}

TEST(RecordsTest, RecordsGoThroughTheSaveStoreUnderTheirFieldNames) {
  test_support::TestApp app;
  engine::SaveStore::Save("save", GameSystem::SaveData(3, 120));
  engine::SaveStore::Save("system", GameSystem::SystemData(true, false));
  engine::SaveStore::Save("scene", GameSystem::SceneObject("Hub"));
  // The whole object is compared, so an extra or renamed key fails too. These keys are what stored
  // saves are read back by.
  EXPECT_EQ(app.App().GetSaveFile().Get("save"), nlohmann::json({{"progress", 3}, {"money", 120}}));
  EXPECT_EQ(app.App().GetSaveFile().Get("scene"), nlohmann::json({{"m_SceneName", "Hub"}}));

  // The fallback differs from what was saved, so getting it back by mistake would show. The system
  // record below does the same with both flags reversed.
  auto save = engine::SaveStore::Load("save", GameSystem::SaveData(0, 0));
  EXPECT_EQ(save.progress, 3);
  EXPECT_EQ(save.money, 120);
  GameSystem::SystemData system(engine::SaveStore::Load("system", GameSystem::SystemData(false, true)));
  EXPECT_TRUE(system.IsMute);
  EXPECT_FALSE(system.IsVibration);
  EXPECT_EQ(static_cast<std::string>(engine::SaveStore::Load("scene", GameSystem::SceneObject())), "Hub");
  // With nothing stored under the key, the fallback passed in comes back unchanged.
  EXPECT_EQ(engine::SaveStore::Load("missing", GameSystem::SaveData(1, 2)).money, 2);
}

}  // namespace
