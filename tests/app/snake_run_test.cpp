// The real `prototypes` program on the Snake level, headless: J held for
// 5 s crawls the snake (the app's own set-up, stepped in process, measures
// how far); a scripted stick eats a strawberry (the program says so and
// draws the counter). Screenshots of the level and of the snake after
// eating go to build/screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/build_list.h"
#include "app/registration.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_solver.h"
#include "games/physics/snake_game_manager.h"
#include "tests/support/program_run.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using test_support::ScreenshotFolder;

// Runs the program on the Snake level; gives back its exit status, with what it printed in `output`.
class SnakeRun : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args, std::string& output) {
    args.insert(args.begin(), {"--scene", "Snake"});
    const test_support::ProgramRun run = test_support::RunPrototypes(dir, std::move(args));
    output += run.output + run.errors;
    return run.status;
  }
  std::string Script(const json& events) {
    const fs::path file = dir / "input.json";
    std::ofstream(file) << events.dump();
    return file.string();
  }
  test_support::TemporaryFolder folder;
  const fs::path& dir = folder.Path();
};

// Up and 16 degrees to the right from the stick's centre (250, 320), 150 pixels out.
const json kStickPath = json::array({{{"frame", 5}, {"finger", 0}, {"phase", "down"}, {"x", 250}, {"y", 320}},
                                     {{"frame", 6}, {"finger", 0}, {"phase", "move"}, {"x", 291}, {"y", 464}}});

TEST_F(SnakeRun, TheScriptedStickEatsAStrawberryAndTheCounterShowsIt) {
  const fs::path start = ScreenshotFolder() / "snake-level.png";
  const fs::path after = ScreenshotFolder() / "snake-after-eating.png";
  std::string output;
  const std::string script = Script(kStickPath);
  ASSERT_EQ(Run({"--input", script, "--frames", "2", "--screenshot", start.string()}, output), 0) << output;
  ASSERT_EQ(Run({"--input", script, "--frames", "200", "--screenshot", after.string()}, output), 0) << output;
  EXPECT_NE(output.find("snake ate 'Strawberry1': 1/3"), std::string::npos) << output;
  const json report = json::parse(std::ifstream(dir / "report.json"));
  EXPECT_EQ(report["scene"], "Snake");
  EXPECT_EQ(report["errors"], 0);
  EXPECT_EQ(report["warnings"], 0);

  // The counter at the top centre was redrawn: "1/3" differs from "0/3" in its first figure.
  const engine::Image before = engine::Image::LoadPng(start);
  const engine::Image now = engine::Image::LoadPng(after);
  auto white = [](const engine::Image& image, int x0, int x1) {
    int count = 0;
    for (int y = 1920 - 230; y < 1920 - 50; ++y)
      for (int x = x0; x < x1; ++x) {
        const engine::Color32 c = image.Pixel(x, y);
        if (c.r > 240 && c.g > 240 && c.b > 240) ++count;
      }
    return count;
  };
  // The first figure's cell, left of the slash.
  EXPECT_NE(white(before, 420, 505), white(now, 420, 505));
  EXPECT_GT(white(now, 420, 505), 100);
}

// The level's own input script steers at each strawberry in turn; the last lies up the ramp.
TEST_F(SnakeRun, TheShippedStickScriptEatsAllThreeStrawberriesTheLastUpTheRamp) {
  const fs::path script = fs::path(PROTOTYPES_ASSETS_DIR) / "input" / "snake.json";
  std::string output;
  ASSERT_EQ(Run({"--input", script.string(), "--frames", "600", "--screenshot",
                 (ScreenshotFolder() / "snake-on-the-ramp.png").string()},
                output),
            0)
      << output;
  output.clear();
  ASSERT_EQ(Run({"--input", script.string(), "--frames", "720", "--screenshot",
                 (ScreenshotFolder() / "snake-all-eaten.png").string()},
                output),
            0)
      << output;
  for (const char* line :
       {"snake ate 'Strawberry1': 1/3", "snake ate 'Strawberry2': 2/3", "snake ate 'Strawberry3': 3/3"})
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  const json report = json::parse(std::ifstream(dir / "report.json"));
  EXPECT_EQ(report["errors"], 0);
}

TEST_F(SnakeRun, HoldingJForFiveSecondsRunsCleanlyAndCrawlsTwoBodyLengthsInTheAppsOwnSetUp) {
  const json j = json::array({{{"frame", 1}, {"key", "J"}, {"phase", "down"}}});
  std::string output;
  const int status = Run(
      {"--frames", "301", "--input", Script(j), "--screenshot", (ScreenshotFolder() / "snake-crawled.png").string()},
      output);
  ASSERT_EQ(status, 0) << output;
  const json report = json::parse(std::ifstream(dir / "report.json"));
  EXPECT_EQ(report["errors"], 0);

  // The same level through the app's own registration and build list, measured.
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  const auto list = app::AppBuildList();
  const auto snake = std::find_if(list.begin(), list.end(), [](const auto& e) { return e.name == "Snake"; });
  ASSERT_NE(snake, list.end());
  app.Load(list, static_cast<int>(snake - list.begin()));
  app.Step();
  const auto& rope = *app.Scene().Find("Snake")->GetComponent<engine::RopeActor>();
  auto head = [&] { return rope.Solver()->Positions()[rope.SolverIndices()[0]]; };
  const float startX = head().x;
  app.Key("J", true);
  app.StepSeconds(5.0f);
  const float body = rope.Spacing * static_cast<float>(rope.ActiveParticleCount() - 1);
  EXPECT_GT(startX - head().x, 2 * body);
}

}  // namespace
