// The real `prototypes` program on the Backpack scene, headless: a scripted
// finger presses the last piece of the tray, drags it over the grid and lets
// go; the frames taken mid-drag and after the drop are checked in memory and
// kept under build/screenshots/. A broken shape file stops the run with its
// one-line content error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProgramRun;
using test_support::ScreenshotFolder;

class BackpackRuns : public ::testing::Test {
 protected:
  ProgramRun Start(std::vector<std::string> args) {
    args.insert(args.begin(), {"--scene", "Backpack"});
    return test_support::RunPrototypes(dir, std::move(args));
  }

  test_support::TemporaryFolder folder;
  const fs::path& dir = folder.Path();
};

bool Red(engine::Color32 c) { return c.r > 170 && c.g < 70 && c.b < 70; }
bool Blue(engine::Color32 c) { return c.b > 150 && c.b > c.r + 60; }

template <class Test>
int Count(const engine::Image& frame, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(frame.Pixel(x, y));
  return n;
}

// The grid, in screen pixels of the 1080 x 1920 frame (origin at the lower-left):
// 10 x 7 cells of 100 pixels, centred across, below the title.
constexpr int kGridLeft = 40, kGridBottom = 850, kGridRight = 1040, kGridTop = 1550;
// The tray's last starting piece, the shield in its bottom row, where the finger presses, and where it lets go.
constexpr int kTrayX = 705, kTrayY = 205;
constexpr int kDropX = 500, kDropY = 1240;

TEST_F(BackpackRuns, AScriptedDragPaintsTheCellsUnderThePieceAndTheDropLeavesItThere) {
  nlohmann::json script = nlohmann::json::array();
  script.push_back({{"frame", 35}, {"finger", 0}, {"phase", "down"}, {"x", kTrayX}, {"y", kTrayY}});
  for (int step = 1; step <= 15; ++step) {
    const int x = kTrayX + (kDropX - kTrayX) * step / 15, y = kTrayY + (kDropY - kTrayY) * step / 15;
    script.push_back({{"frame", 35 + 2 * step}, {"finger", 0}, {"phase", "move"}, {"x", x}, {"y", y}});
  }
  script.push_back({{"frame", 100}, {"finger", 0}, {"phase", "up"}, {"x", kDropX}, {"y", kDropY}});
  const fs::path input = dir / "drag.json";
  std::ofstream(input) << script.dump();

  const fs::path shots = ScreenshotFolder() / "backpack_drag.png";
  for (const char* old :
       {"backpack_drag-000030.png", "backpack_drag-000060.png", "backpack_drag-000090.png", "backpack_drag-000120.png"})
    fs::remove(ScreenshotFolder() / old);
  // Frame 30: the tray before the press; 60: the piece on its way; 90: resting over the grid; 120: dropped there.
  const ProgramRun run =
      Start({"--frames", "120", "--input", input.string(), "--screenshot", shots.string(), "--screenshot-every", "30"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.report["scene"], "Backpack");
  EXPECT_EQ(run.report["errors"], 0);
  EXPECT_EQ(run.report["warnings"], 0) << "every starting shape fits";

  const engine::Image idle = engine::Image::LoadPng(ScreenshotFolder() / "backpack_drag-000030.png");
  const engine::Image held = engine::Image::LoadPng(ScreenshotFolder() / "backpack_drag-000090.png");
  const engine::Image dropped = engine::Image::LoadPng(ScreenshotFolder() / "backpack_drag-000120.png");
  ASSERT_EQ(held.Width(), 1080);
  ASSERT_EQ(held.Height(), 1920);
  EXPECT_EQ(Count(idle, kGridLeft, kGridBottom, kGridRight, kGridTop, Red), 0)
      << "red before the piece is over the grid";

  // The tray's last piece is the 2 x 2 shield; over the grid its centre is
  // at the finger, so its body covers the four cells around the drop point.
  // Held, the shield is see-through: the red of the four cells shows through its body and around it.
  const int redHeld = Count(held, kGridLeft, kGridBottom, kGridRight, kGridTop, Red);
  EXPECT_GT(redHeld, 1500) << "red cells under the dragged piece";
  // No red far from the piece.
  EXPECT_EQ(Count(held, kGridLeft, kGridBottom, kDropX - 150, kGridTop, Red), 0);
  EXPECT_EQ(Count(held, kDropX + 150, kGridBottom, kGridRight, kGridTop, Red), 0);
  int redThrough = 0;
  for (int y = kDropY - 90; y < kDropY + 90; ++y)
    for (int x = kDropX - 90; x < kDropX + 90; ++x) redThrough += held.Pixel(x, y).r > dropped.Pixel(x, y).r + 30;
  EXPECT_GT(redThrough, 3000) << "red under the held piece's body";

  // After the drop the piece lies where it was let go, opaque again, and the cells keep their red rims.
  EXPECT_GT(Count(dropped, kDropX - 100, kDropY - 100, kDropX + 100, kDropY + 100, Blue), 4000) << "the shield's face";
  EXPECT_GT(Count(dropped, kGridLeft, kGridBottom, kGridRight, kGridTop, Red), 1500);
  EXPECT_EQ(Count(dropped, kGridLeft, kGridBottom, kDropX - 150, kGridTop, Red), 0);
  // And the shield's face is gone from the tray, where it lay at first.
  const int onTray = Count(idle, kTrayX - 100, kTrayY - 100, kTrayX + 100, kTrayY + 100, Blue);
  EXPECT_LT(Count(dropped, kTrayX - 100, kTrayY - 100, kTrayX + 100, kTrayY + 100, Blue), onTray - 3000);
}

TEST_F(BackpackRuns, ABrokenShapeFileStopsTheSceneWithItsContentError) {
  const fs::path assets = dir / "assets";
  fs::copy(fs::path(PROTOTYPES_ASSETS_DIR), assets, fs::copy_options::recursive);
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"type": "Bag", "Width": 3, "Height": 2, "SizeMap": [1, 1, 1, 1, 1]})",
       "SizeMap: expected Width x Height = 3 x 2 = 6 entries, got 5"},
      {R"({"type": "Bag", "Width": 3, "Height": 2, "SizeMap": [1, 1, 1, 1, 1, 4]})",
       "SizeMap[5]: expected a MapContent (0 Empty, 1 Body, 2 Synergy), got 4"},
      {R"({"type": "Bag", "Width": 0, "Height": 2, "SizeMap": []})",
       "Width: expected a positive number of columns, got 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(assets / "resources" / "Backpack" / "Bag" / "Satchel.asset.json") << c.text;
    const ProgramRun run = Start({"--frames", "5", "--assets-dir", assets.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.errors,
        std::string("prototypes: scene 'Backpack' failed to load: resources/Backpack/Bag/Satchel.asset.json: Bag: ") +
            c.error + "\n");
  }
}

}  // namespace
