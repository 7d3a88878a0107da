// Live reload on a scene of its own files: a change to the scene file or to
// a prefab it uses reloads the scene at the next poll, for every scene the
// director loads later too; a broken file keeps
// the running scene and shows its content error until fixed; polls that find
// nothing changed allocate nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/content/content.h"
#include "engine/content/scene_file.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_director.h"
#include "engine/core/transform.h"
#include "engine/diagnostics/live_reload.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/platform/allocation_counter/allocation_counter.h"
#include "tests/support/engine_types.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

double g_now = 0;
double Clock() { return g_now; }

class LiveReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/live-reload-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    // The error line is drawn in the default font (its descriptor and faces) with the UI shader.
    fs::copy(fs::path(PROTOTYPES_ASSETS_DIR) / "shaders", root / "shaders", fs::copy_options::recursive);
    fs::copy(fs::path(PROTOTYPES_ASSETS_DIR) / "fonts", root / "fonts", fs::copy_options::recursive);
    Write("prefabs/Box.prefab.json", R"({"object": {"name": "Box", "children": [{"name": "Lid"}]}})");
    Write("scenes/Room.scene.json",
          R"({"objects": [{"name": "Floor"}, {"name": "Crate", "prefab": "prefabs/Box.prefab.json"}]})");
    engine::AppOptions options = test_support::QuietOptions();
    options.assetsDir = root;
    app.emplace(options);
    test_support::RegisterEngineTypes(app->App().Get<engine::Content>().Types());
    engine::RenderSystem::Current();
    app->Load([](engine::Scene& s) { engine::LoadSceneFile(s, "scenes/Room.scene.json"); }, "Room");
  }
  void TearDown() override {
    app.reset();
    fs::remove_all(root);
  }
  void Write(const std::string& file, const std::string& text) {
    // A later write must look different on disk even within one clock tick: the size changes too, or the time.
    std::ofstream(root / file, std::ios::trunc) << text;
  }
  // Steps a frame, then polls the way the main loop does, half a second later on the watcher's clock.
  bool Frame(engine::LiveReload& reload) {
    app->Step();
    g_now += engine::LiveReload::kPollSeconds;
    return reload.Poll();
  }
  bool Has(const std::string& name) { return app->Scene().Find(name) != nullptr; }
  std::string ChildOfCrate() {
    auto* crate = app->Scene().Find("Crate");
    return crate && !crate->GetTransform().Children().empty()
               ? crate->GetTransform().Children()[0]->GetGameObject().Name()
               : "";
  }

  fs::path root;
  std::optional<test_support::TestApp> app;
};

TEST_F(LiveReloadTest, ChangingTheSceneOrItsPrefabReloadsItBreakingItKeepsTheOldSceneAndShowsTheErrorUntilFixed) {
  engine::LiveReload reload(app->App(), &Clock);
  EXPECT_EQ(reload.WatchedFiles(), 2u);  // the scene file and the prefab
  EXPECT_FALSE(Frame(reload)) << "nothing changed";

  Write("scenes/Room.scene.json",
        R"({"objects": [{"name": "Carpet"}, {"name": "Crate", "prefab": "prefabs/Box.prefab.json"}]})");
  EXPECT_TRUE(Frame(reload));
  EXPECT_TRUE(Has("Carpet"));
  EXPECT_FALSE(Has("Floor"));
  EXPECT_EQ(reload.Error(), "");

  Write("prefabs/Box.prefab.json", R"({"object": {"name": "Box", "children": [{"name": "Hinge"}]}})");
  EXPECT_TRUE(Frame(reload));
  EXPECT_EQ(ChildOfCrate(), "Hinge");

  // Broken: the running scene stays, the error names the file, and it is drawn.
  const std::size_t drawsBefore = engine::RenderSystem::Current().LastFrame().ItemCount();
  Write("prefabs/Box.prefab.json", R"({"object": {"name": "Box", "children": [{"name": 7}]}})");
  EXPECT_TRUE(Frame(reload));
  EXPECT_TRUE(Has("Carpet"));
  EXPECT_EQ(ChildOfCrate(), "Hinge");
  EXPECT_NE(reload.Error().find("prefabs/Box.prefab.json"), std::string::npos) << reload.Error();
  EXPECT_EQ(reload.Error().find('\n'), std::string::npos) << "one line";
  EXPECT_TRUE(app->Log().Contains(engine::LogLevel::Error, "prefabs/Box.prefab.json"));
  app->Step();
  EXPECT_EQ(engine::RenderSystem::Current().LastFrame().ItemCount(), drawsBefore + 2);
  EXPECT_FALSE(Frame(reload)) << "no retry until something changes";
  EXPECT_NE(reload.Error(), "");

  // A scene file that is not JSON at all is the same.
  Write("scenes/Room.scene.json", R"({"objects": [)");
  EXPECT_TRUE(Frame(reload));
  EXPECT_TRUE(Has("Carpet"));
  EXPECT_NE(reload.Error().find("scenes/Room.scene.json"), std::string::npos) << reload.Error();

  // Fixed again: it loads, and the error goes from the screen.
  Write("scenes/Room.scene.json",
        R"({"objects": [{"name": "Rug"}, {"name": "Crate", "prefab": "prefabs/Box.prefab.json"}]})");
  Write("prefabs/Box.prefab.json", R"({"object": {"name": "Box", "children": [{"name": "Latch"}]}})");
  EXPECT_TRUE(Frame(reload));
  EXPECT_TRUE(Has("Rug"));
  EXPECT_EQ(ChildOfCrate(), "Latch");
  EXPECT_EQ(reload.Error(), "");
  app->Step();
  EXPECT_EQ(engine::RenderSystem::Current().LastFrame().ItemCount(), drawsBefore);
}

TEST_F(LiveReloadTest, EverySceneTheDirectorLoadsLaterIsWatchedWithTheFilesItReads) {
  Write("prefabs/Lamp.prefab.json", R"({"object": {"name": "Lamp", "children": [{"name": "Bulb"}]}})");
  Write("scenes/Hall.scene.json",
        R"({"objects": [{"name": "Bench"}, {"name": "Lamp", "prefab": "prefabs/Lamp.prefab.json"}]})");
  Write("scenes/Attic.scene.json", R"({"objects": [{"name": "Trunk"}]})");
  auto file = [](const char* path) { return [path](engine::Scene& s) { engine::LoadSceneFile(s, path); }; };
  app->Load({{"Room", file("scenes/Room.scene.json")},
             {"Hall", file("scenes/Hall.scene.json")},
             {"Attic", file("scenes/Attic.scene.json")}});
  engine::LiveReload reload(app->App(), &Clock);
  // The way a game moves on: the director loads the next scene at the end of a frame.
  const char* next[] = {"Hall", "Attic"};
  for (const char* scene : next) {
    SCOPED_TRACE(scene);
    engine::SceneManager::LoadScene(scene);
    EXPECT_FALSE(Frame(reload)) << "a scene loaded by the director is no change on disk";
    ASSERT_EQ(app->Scene().Name(), scene);
  }
  // Back to the hall, whose files were watched since its first load.
  engine::SceneManager::LoadScene("Hall");
  EXPECT_FALSE(Frame(reload));
  // Each edit changes the file's length too: a file system with coarse times (the web's) sees it by its size.
  Write("scenes/Hall.scene.json",
        R"({"objects": [{"name": "Armchair"}, {"name": "Lamp", "prefab": "prefabs/Lamp.prefab.json"}]})");
  EXPECT_TRUE(Frame(reload));
  EXPECT_TRUE(Has("Armchair"));
  Write("prefabs/Lamp.prefab.json", R"({"object": {"name": "Lamp", "children": [{"name": "Lampshade"}]}})");
  EXPECT_TRUE(Frame(reload));
  auto* lamp = app->Scene().Find("Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->GetTransform().Children()[0]->GetGameObject().Name(), "Lampshade");
  // A scene the director loads after a reload stays watched too.
  engine::SceneManager::LoadScene("Attic");
  EXPECT_FALSE(Frame(reload));
  Write("scenes/Attic.scene.json", R"({"objects": [{"name": "Cobweb"}]})");
  EXPECT_TRUE(Frame(reload));
  EXPECT_TRUE(Has("Cobweb"));
}

TEST_F(LiveReloadTest, AChangedShaderSourceReachesTheMaterialsThatHoldItAndABrokenOneKeepsTheOld) {
  const engine::Material* material = engine::RenderAssets::Current().DefaultMaterial("UI/Default");
  ASSERT_NE(material, nullptr);
  app->Step();  // the shader's files are read, so they are watched from here on
  engine::LiveReload reload(app->App(), &Clock);
  const auto shader = engine::RenderAssets::Current().FindShader("UI/Default");
  const std::uint64_t id = shader->Id();
  const fs::path frag = root / "shaders" / "Common" / "textured.frag";
  std::string source;
  {
    std::ifstream in(frag);
    source.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(frag, std::ios::trunc) << source << "// tinted\n";
  EXPECT_TRUE(Frame(reload));
  EXPECT_EQ(engine::RenderAssets::Current().FindShader("UI/Default"), shader) << "the same object, so materials keep it";
  EXPECT_NE(shader->FragmentSource().find("// tinted"), std::string::npos);
  EXPECT_NE(shader->Id(), id) << "a backend builds its program again";
  EXPECT_EQ(engine::RenderAssets::Current().DefaultMaterial("UI/Default"), material);
  EXPECT_EQ(reload.Error(), "");

  std::ofstream(frag, std::ios::trunc) << "void main() {}\n";  // no version line
  EXPECT_TRUE(Frame(reload));
  EXPECT_NE(shader->FragmentSource().find("// tinted"), std::string::npos) << "the old sources stay";
  EXPECT_NE(reload.Error().find("textured.frag"), std::string::npos) << reload.Error();
  EXPECT_TRUE(Has("Floor")) << "the running scene stays";

  std::ofstream(frag, std::ios::trunc) << source;
  EXPECT_TRUE(Frame(reload));
  EXPECT_EQ(reload.Error(), "");
  EXPECT_EQ(shader->FragmentSource(), source);
}

TEST_F(LiveReloadTest, TheFilesAreLookedAtOnlyEveryHalfSecondAndPollsThatFindNothingAllocateNothing) {
  engine::LiveReload reload(app->App(), &Clock);
  Write("scenes/Room.scene.json", R"({"objects": [{"name": "Soon"}]})");
  g_now += engine::LiveReload::kPollSeconds * 0.9;
  EXPECT_FALSE(reload.Poll()) << "too early";
  g_now += engine::LiveReload::kPollSeconds * 0.2;
  EXPECT_TRUE(reload.Poll());
  EXPECT_TRUE(Has("Soon"));
  for (int i = 0; i < 3; ++i) Frame(reload);
  const long allocations = engine::AllocationsDuring([&] {
    for (int i = 0; i < 20; ++i) {
      g_now += engine::LiveReload::kPollSeconds;
      reload.Poll();
    }
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
