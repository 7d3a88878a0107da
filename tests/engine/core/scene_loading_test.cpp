// Scene loads by name and index at the end of the frame, objects that
// survive loads, and loads that fail.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/core/transform.h"
#include "tests/support/test_app.h"

namespace {

using engine::Scene;
using engine::SceneEntry;
using engine::SceneManager;

// Counts destroyed Counter components across scenes. It outlives a test, so each test that reads
// it sets it to 0 first.
int g_destroyed = 0;

class Counter : public engine::Component {
 protected:
  void OnDestroy() override { ++g_destroyed; }
};

// The position in the list is the build index: First is 0, Second 1 and Broken 2. The app starts
// with the first entry.
std::vector<SceneEntry> TwoScenes() {
  return {{"First", [](Scene& s) { s.CreateObject("InFirst").AddComponent<Counter>(); }},
          {"Second", [](Scene& s) { s.CreateObject("InSecond"); }},
          {"Broken", [](Scene& s) {
             // One object is made before the throw, so the build fails with a scene that is half
             // filled.
             s.CreateObject("Half");
             throw std::runtime_error("objects/Half: _speed: expected a number");
           }}};
}

TEST(SceneLoading, LoadByNameOrIndexReplacesTheSceneAtTheEndOfTheFrame) {
  g_destroyed = 0;
  test_support::TestApp app;
  app.Load(TwoScenes());
  SceneManager::LoadScene("Second");
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "First");  // not yet
  app.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
  EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
  // Of the two scenes only First has a Counter, so one destruction means the old scene was really
  // torn down.
  EXPECT_EQ(g_destroyed, 1);
  // Going back runs First's builder again; the object found below is a new one.
  SceneManager::LoadScene(0);
  app.Step();
  EXPECT_NE(app.Scene().Find("InFirst"), nullptr);
}

TEST(SceneLoading, UnknownNamesAndIndicesAreClearErrors) {
  test_support::TestApp app;
  app.Load(TwoScenes());
  EXPECT_THROW(SceneManager::LoadScene("Nowhere"), engine::SceneLoadError);
  // The list has three scenes, so valid indices end at 2.
  EXPECT_THROW(SceneManager::LoadScene(7), engine::SceneLoadError);
}

TEST(SceneLoading, AFailedBuildLeavesTheRunningSceneAsItWas) {
  test_support::TestApp app;
  app.Load(TwoScenes());
  SceneManager::LoadScene("Broken");
  try {
    app.Step();
    FAIL() << "expected a load error";
  } catch (const engine::SceneLoadError& e) {
    // The message keeps the builder's own text and puts the scene's name in front of it.
    EXPECT_STREQ(e.what(), "scene 'Broken' failed to load: objects/Half: _speed: expected a number");
  }
  EXPECT_EQ(app.Scene().Name(), "First");
  EXPECT_NE(app.Scene().Find("InFirst"), nullptr);
  // What the failed build had made must not leak into the running scene.
  EXPECT_EQ(app.Scene().Find("Half"), nullptr);
}

TEST(SceneLoading, ObjectsMarkedToSurviveOutliveTheLoad) {
  g_destroyed = 0;
  test_support::TestApp app;
  app.Load(TwoScenes());
  auto& keeper = app.Scene().CreateObject("Keeper");
  keeper.AddComponent<Counter>();
  app.Scene().CreateObject("KeeperChild", &keeper.GetTransform());
  engine::DontDestroyOnLoad(app.Scene().CreateObject("Other", &keeper.GetTransform()));  // marks the root
  // The handle is taken before the load, so it also shows that Keeper is the same object
  // afterwards and not a copy.
  engine::Handle<engine::GameObject> handle(keeper);
  SceneManager::LoadScene("Second");
  app.Step();
  EXPECT_TRUE(handle);
  EXPECT_EQ(&handle->GetScene(), &app.App().GetScenes().PersistentScene());
  // KeeperChild and Other both moved along with their root, although only Other was passed to
  // DontDestroyOnLoad.
  EXPECT_EQ(handle->GetTransform().ChildCount(), 2);
  EXPECT_EQ(g_destroyed, 1);  // only the first scene's counter
}

}  // namespace
