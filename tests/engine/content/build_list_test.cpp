// The build list: names resolve to code builders or scene files in build
// order; a list with a scene that cannot be built is refused up front, and
// so is an entry made by name for a scene without a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/content/build_list.h"
#include "engine/content/content_error.h"
#include "tests/engine/content/content_test_app.h"

namespace {

using engine::Scene;

// The only scene with a code builder. IntroObject is the mark by which a test sees that this
// builder ran.
engine::CodeScenes Intro() {
  return {{"Intro", [](Scene& s) { s.CreateObject("IntroObject"); }}};
}

TEST(BuildList, NamesBecomeCodeBuiltOrFileBuiltScenesInOrder) {
  content_test::ContentApp app;
  // Only the code scenes are passed in; Menu and Fields come from the build list under the assets
  // root of the app made just before.
  auto entries = engine::LoadBuildList(Intro());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "Intro");
  EXPECT_EQ(entries[1].name, "Menu");
  EXPECT_EQ(entries[2].name, "Fields");
  app.Load(entries, 0);
  EXPECT_NE(app.Scene().Find("IntroObject"), nullptr);
  // The number is the position in the build list. The scene is asked for again after each load,
  // because loading replaces the current one.
  app.App().GetScenes().LoadSceneNow(1);
  EXPECT_EQ(app.Scene().RootObjects().at(0)->GetComponent<fixtures::Label>()->Text, "menu");
  app.App().GetScenes().LoadSceneNow(2);
  EXPECT_EQ(app.Scene().RootObjects().at(0)->Name(), "Meter");
}

TEST(BuildList, AListThatCannotBeBuiltIsAContentError) {
  // mkdtemp overwrites the six X's in place with a unique ending, so it needs a writable buffer,
  // and the path is taken from the string only afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "content-build-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::filesystem::path root = pattern;
  std::filesystem::create_directories(root / "scenes");
  // Menu has a real file, so the rows that list it twice or give it to Intro are refused for that
  // reason and not for a missing file.
  std::ofstream(root / "scenes" / "Menu.scene.json") << R"({"objects": []})";
  // Each row pairs a build.json text with the whole message expected. Indexes count from zero:
  // with Intro first, the missing Ball is scenes[1].
  const std::pair<const char*, const char*> rows[] = {
      {R"({"scenes": ["Intro", "Ball"]})",
       "build.json: (file): scenes[1]: scene 'Ball' has no code builder and no file 'scenes/Ball.scene.json'"},
      {R"({"scenes": ["Menu", "Menu"]})", "build.json: (file): scenes[1]: scene 'Menu' is listed twice"},
      {R"({"scenes": [{"name": "Intro", "file": "scenes/Menu.scene.json"}]})",
       "build.json: (file): scenes[0]: scene 'Intro' is both built in code and given a file"},
      {R"({"scenes": [{"name": "X", "file": "../x.scene.json"}]})",
       "build.json: (file): scenes[0]: path '../x.scene.json' leaves the assets root"},
      {R"({"scenes": [3]})",
       "build.json: (file): scenes[0]: expected a scene name or {\"name\": ..., \"file\": ...}, got 3"},
      {R"({"scene": []})", "build.json: (file): scenes: a build list is {\"scenes\": [...]}"},
  };
  {
    // The inner block ends the app's life before its assets folder is removed.
    content_test::ContentApp app(root);
    for (const auto& [text, message] : rows) {
      SCOPED_TRACE(text);
      // Opening the file truncates the previous row's text, and the temporary stream closes at the
      // end of the statement, so the text is on disk before the list is loaded.
      std::ofstream(root / "build.json") << text;
      try {
        engine::LoadBuildList(Intro());
        // Reached only if nothing was thrown. It records a failure without leaving the test, so
        // the remaining rows still run.
        ADD_FAILURE() << "loaded";
      } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(), message);
      }
    }
  }
  std::filesystem::remove_all(root);
}

TEST(BuildList, AnEntryByNameBuildsItsSceneFileOrNamesTheMissingFile) {
  content_test::ContentApp app;
  const engine::SceneEntry menu = engine::SceneFileEntry("Menu");
  EXPECT_EQ(menu.name, "Menu");
  app.Load({menu}, 0);
  EXPECT_EQ(app.Scene().RootObjects().at(0)->GetComponent<fixtures::Label>()->Text, "menu");
  // The refusal comes when the entry is made, before any load. With no build list involved, the
  // message begins with the scene file's path instead of build.json.
  try {
    engine::SceneFileEntry("Ball");
    ADD_FAILURE() << "made an entry";
  } catch (const engine::ContentError& e) {
    EXPECT_STREQ(e.what(),
                 "scenes/Ball.scene.json: (file): (file): scene 'Ball' has no code builder and no file "
                 "'scenes/Ball.scene.json'");
  }
}

}  // namespace
