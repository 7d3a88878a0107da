// The Tutorial scene through the real `prototypes` program, headless: a
// scripted walk taps button2 first (the guard layer takes it), then
// button1, button2 and button3. The log holds the four steps in order, and
// the screenshots after each step show the target's own pixels inside the
// hole and the layer's colour everywhere else. The PNGs stay under
// build/screenshots/.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShots = test_support::ScreenshotFolder();

struct Rgb {
  float r, g, b;
};

// The layer's colour in the scene (alpha 0.8) over the background's.
constexpr Rgb kLayer{0.02f, 0.03f, 0.08f};
constexpr float kLayerAlpha = 0.8f;
constexpr Rgb kBackground{0.17f, 0.18f, 0.27f};

Rgb At(const engine::Image& image, int x, int y) {
  const engine::Color32 c = image.Pixel(x, y);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}
Rgb Dimmed(Rgb under) {
  auto mix = [](float u, float l) { return u * (1 - kLayerAlpha) + l * kLayerAlpha; };
  return {mix(under.r, kLayer.r), mix(under.g, kLayer.g), mix(under.b, kLayer.b)};
}
void ExpectColour(Rgb got, Rgb want, const std::string& where, float tolerance = 3 / 255.0f) {
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

class TutorialRun : public ::testing::Test {
 protected:
  // Runs the program, keeping what it logged; returns its exit status.
  int Run(std::vector<std::string> args) {
    const test_support::ProgramRun run = test_support::RunPrototypes(dir, std::move(args));
    log = run.errors;
    return run.status;
  }
  fs::path Tap(std::vector<std::pair<int, std::pair<int, int>>> taps) {
    nlohmann::json script = nlohmann::json::array();
    for (const auto& [frame, at] : taps) {
      script.push_back({{"frame", frame}, {"finger", 0}, {"phase", "down"}, {"x", at.first}, {"y", at.second}});
      script.push_back({{"frame", frame + 3}, {"finger", 0}, {"phase", "up"}, {"x", at.first}, {"y", at.second}});
    }
    const fs::path file = dir / "taps.json";
    std::ofstream(file) << script.dump();
    return file;
  }
  std::vector<std::string> StepsLogged() {
    const std::string steps[] = {"Button1 がクリックされた", "Button2 がクリックされた", "Button3 がクリックされた",
                                 "ガード領域がクリックされた"};
    std::vector<std::string> found;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
      for (const auto& s : steps)
        if (line.find(s) != std::string::npos) found.push_back(s);
    return found;
  }

  test_support::TemporaryFolder folder;
  const fs::path& dir = folder.Path();
  std::string log;
};

TEST_F(TutorialRun, TheWalkLogsEachStepAndTheHoleShowsOnlyTheCurrentTarget) {
  // Screen points (lower-left origin) of the scene's controls, away from their captions.
  const std::pair<int, int> button1{540, 1480}, button2{540, 1180}, button3{540, 520};
  const fs::path script = Tap({{40, button2}, {70, button1}, {100, button2}, {130, button3}});
  ASSERT_EQ(Run({"--scene", "Tutorial", "--frames", "150", "--input", script.string(), "--screenshot",
                 (kShots / "tutorial.png").string(), "--screenshot-every", "30"}),
            0);
  EXPECT_EQ(StepsLogged(), (std::vector<std::string>{"ガード領域がクリックされた", "Button1 がクリックされた",
                                                     "Button2 がクリックされた", "Button3 がクリックされた"}));
  const auto report = nlohmann::json::parse(std::ifstream(dir / "report.json"));
  EXPECT_EQ(report["errors"], 0);
  EXPECT_EQ(report["warnings"], 0);

  auto shot = [](int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "tutorial-%06d.png", frame);
    return engine::Image::LoadPng(kShots / name);
  };
  // After each step: where the hole is. Frame 60 follows the tap on the layer, which changes nothing.
  struct Step {
    int frame;
    const char* hole;
  } steps[] = {{30, "button1"}, {60, "button1"}, {90, "button2"}, {120, "area1"}, {150, "button1"}};
  // Sample points: inside each control's sprite, clear of captions and edges.
  struct Sample {
    const char* target;
    int x, y;
  } samples[] = {{"button1", 330, 1480}, {"button2", 290, 1130}, {"area1", 250, 700}, {"area1", 330, 520}};
  engine::Image images[5] = {shot(30), shot(60), shot(90), shot(120), shot(150)};
  // The controls' own pixels, from the frames where the hole shows them.
  auto own = [&](const char* target, int x, int y) {
    for (int i = 0; i < 5; ++i)
      if (std::string(steps[i].hole) == target) return At(images[i], x, y);
    return Rgb{};
  };
  for (int i = 0; i < 5; ++i) {
    const std::string frame = "frame " + std::to_string(steps[i].frame);
    ExpectColour(At(images[i], 60, 960), Dimmed(kBackground), frame + ", background");
    ExpectColour(At(images[i], 1020, 1860), Dimmed(kBackground), frame + ", corner");
    for (const Sample& s : samples) {
      const Rgb target = own(s.target, s.x, s.y);
      const bool inHole = std::string(steps[i].hole) == s.target;
      ExpectColour(At(images[i], s.x, s.y), inHole ? target : Dimmed(target),
                   frame + ", " + s.target + " at " + std::to_string(s.x) + "," + std::to_string(s.y));
    }
  }
  // The hole shows the target as drawn: button1's centre is its sprite's texel in its colour.
  const engine::Image sprite = engine::Image::LoadPng(fs::path(PROTOTYPES_ASSETS_DIR) / "sprites" / "button.png");
  const Rgb texel = At(sprite, 64, 64);
  ExpectColour(At(images[0], 330, 1480), {texel.r * 0.22f, texel.g * 0.44f, texel.b * 0.63f}, "button1's own colour");
}

}  // namespace
