// The screen-size matrix: every scene of the build list (the consent dialog
// in English, German, Polish and its Californian form) run in process and
// drawn headless at seven screen sizes from 21:9 portrait to 16:9 landscape,
// in its first frame and in a played moment, each frame checked in memory
// (texts and buttons on the screen, texts clear of each other and readable,
// nothing covered by what it does not belong to, the play field whole). The
// frames are kept under build/screenshots/sizes/<size>/, and each size's
// played moments side by side in build/screenshots/sizes/montage-<size>.png.
// The scenes' own texts are checked the same way in every shipped language.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "games/connect/connect_battle_game_manager.h"
#include "tests/app/sizes/scene_runs.h"

namespace {

using namespace sizes_test;

class ScreenSizes : public SizesWindow<::testing::TestWithParam<ScreenSize>> {};

TEST_P(ScreenSizes, EverySceneFitsReadsAndPlaysWhole) {
  const ScreenSize size = GetParam();
  const std::string label = fmt::format("{}x{}", size.width, size.height);
  const auto folder = SizesFolder() / label;
  std::filesystem::create_directories(folder);
  std::vector<engine::Image> played;
  for (const SceneCase& scene : SceneCases()) {
    SCOPED_TRACE(scene.name);
    SceneRun run(*window, size, scene);
    engine::Image frame;
    for (const std::string& fault : run.DrawAndCheck("first frame", frame)) ADD_FAILURE() << fault;
    frame.WritePng(folder / (scene.name + "-first.png"));
    scene.play(run);
    for (const std::string& fault : run.DrawAndCheck("played", frame)) ADD_FAILURE() << fault;
    frame.WritePng(folder / (scene.name + "-played.png"));
    EXPECT_EQ(run.App().Log().ErrorCount(), 0);
    played.push_back(std::move(frame));
  }
  Montage(played, 640).WritePng(SizesFolder() / ("montage-" + label + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizes, ::testing::ValuesIn(kScreenSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

// Every scene's own texts in each language the app ships a table for, at the narrowest frame (and the
// connect round's end): the same checks, so a word longer than the English one cannot run past its panel
// or button or into the next text.
class ScreenLanguages : public SizesWindow<::testing::TestWithParam<const char*>> {};

TEST_P(ScreenLanguages, EverySceneFitsAndReadsInTheLanguage) {
  for (SceneCase scene : SceneCases()) {
    if (!scene.locale.empty()) continue;  // the consent dialogs choose their own languages above
    SCOPED_TRACE(scene.name);
    scene.locale = GetParam();
    scene.timezone = "UTC";
    scene.name += std::string("-") + GetParam();
    SceneRun run(*window, kScreenSizes[0], scene);
    WaitASecond(run);
    engine::Image frame;
    for (const std::string& fault : run.DrawAndCheck("first second", frame)) ADD_FAILURE() << fault;
    if (scene.scene == "ConnectBattle") {  // the round's end has texts of its own
      run.Scene().FindObjectOfType<ConnectBattleGameManager>()->ChangeState(
          static_cast<int>(ConnectBattleGameState::Result));
      WaitASecond(run);
      for (const std::string& fault : run.DrawAndCheck("time up", frame)) ADD_FAILURE() << fault;
    }
    EXPECT_EQ(run.App().Log().ErrorCount(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLanguages,
                         ::testing::Values("de_DE", "es_ES", "fr_FR", "it_IT", "nl_NL", "pl_PL", "pt_PT", "sv_SE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 2);
                         });

}  // namespace
