// The four physics and camera scenes run by the real `prototypes` program,
// headless, with the screenshots it writes kept under build/screenshots/ and
// read back here: each shows its 3D objects lit on one side and shaded on
// the other (not a flat colour); the ragdoll stands and then, after a tap on
// Collapse, lies low; the ship sails under a scripted drag; the camera
// fitter shows its whole 9:16 frame on a narrower and on a wider screen.
// And from the hub each scene opens and Escape comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/build_list.h"
#include "app/hub.h"
#include "app/registration.h"
#include "engine/render/color32.h"
#include "engine/render/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/program_run.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::Image;

// Runs the program headless on `scene` and returns the screenshot of its last frame, kept as `shot`.
Image RunScene(const std::string& scene, const std::string& shot, std::vector<std::string> extra,
               const fs::path& work) {
  const fs::path file = test_support::ScreenshotFolder() / shot;
  std::vector<std::string> args = {"--scene", scene, "--screenshot", file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const test_support::ProgramRun run = test_support::RunPrototypes(work, args);
  EXPECT_EQ(run.status, 0) << scene << ": " << run.errors;
  EXPECT_EQ(run.report["scene"], scene);
  EXPECT_EQ(run.report["errors"], 0) << run.errors;
  EXPECT_EQ(run.report["warnings"], 0) << run.errors;
  return Image::LoadPng(file);
}

// A material colour (0 to 1) as it shows under the light: the same hue at some brightness.
struct Albedo {
  float r, g, b;
};

// How brightly a pixel shows `albedo` (1: the full colour), or a negative value when it is another colour.
float ShadeOf(Color32 p, Albedo a) {
  const float pr = p.r / 255.0f, pg = p.g / 255.0f, pb = p.b / 255.0f;
  const float s = (pr * a.r + pg * a.g + pb * a.b) / (a.r * a.r + a.g * a.g + a.b * a.b);
  const float off = std::max({std::fabs(pr - s * a.r), std::fabs(pg - s * a.g), std::fabs(pb - s * a.b)});
  return off < 0.06f + 0.04f * s ? s : -1;
}

struct Shading {
  int lit = 0, shadowed = 0;       // pixels of the colour facing the light, and turned away from it
  int top = -1, bottom = 1 << 30;  // rows (from the bottom) where the colour shows
  double sumX = 0;
  int count = 0;
};

// Looks for `albedo` in the rows from `fromY` up, left of `toX`.
Shading Measure(const Image& frame, Albedo albedo, int fromY = 0) {
  Shading s;
  for (int y = fromY; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const float shade = ShadeOf(frame.Pixel(x, y), albedo);
      if (shade < 0.2f) continue;
      s.lit += shade > 0.85f;
      s.shadowed += shade < 0.6f;
      s.top = std::max(s.top, y);
      s.bottom = std::min(s.bottom, y);
      s.sumX += x;
      ++s.count;
    }
  return s;
}

void ExpectLitAndShadowed(const Shading& s, const char* what) {
  EXPECT_GT(s.lit, 400) << what << ": faces toward the light";
  EXPECT_GT(s.shadowed, 400) << what << ": faces away from it";
}

constexpr Albedo kBallOrange{0.95f, 0.45f, 0.2f};
constexpr Albedo kPlatformGrey{0.55f, 0.62f, 0.72f};
constexpr Albedo kTorsoBlue{0.25f, 0.55f, 0.85f};
constexpr Albedo kHullBrown{0.6f, 0.35f, 0.2f};
constexpr Albedo kCrateOrange{0.8f, 0.55f, 0.25f};
constexpr Albedo kMarkers[] = {{0.9f, 0.3f, 0.3f}, {0.35f, 0.8f, 0.4f}, {0.3f, 0.5f, 0.95f}, {0.7f, 0.4f, 0.9f}};
constexpr Color32 kFrameYellow{255, 209, 51, 255};

class PhysicsSceneRuns : public ::testing::Test {
 protected:
  fs::path Script(const nlohmann::json& events) {
    fs::path file = folder.Path() / "input.json";
    std::ofstream(file) << events;
    return file;
  }
  test_support::TemporaryFolder folder;
  const fs::path& dir = folder.Path();
};

TEST_F(PhysicsSceneRuns, TheBallRollsLitOnItsPlatform) {
  const Image frame = RunScene("Ball", "ball.png", {"--frames", "100"}, dir);
  ExpectLitAndShadowed(Measure(frame, kBallOrange), "ball");
  EXPECT_GT(Measure(frame, kPlatformGrey).count, 20000) << "the platform";
}

TEST_F(PhysicsSceneRuns, TheRagdollStandsThenATapOnCollapseLaysItDown) {
  const Image walking = RunScene("Ragdoll", "ragdoll_walking.png", {"--frames", "90"}, dir);
  const Shading standing = Measure(walking, kTorsoBlue, 300);  // above the buttons
  ExpectLitAndShadowed(standing, "torso");
  EXPECT_GT(standing.top, 1250) << "shoulders up high";
  // The Collapse button sits at the lower left of the 1080x1920 frame.
  const nlohmann::json tap =
      nlohmann::json::array({{{"frame", 60}, {"finger", 0}, {"phase", "down"}, {"x", 300}, {"y", 140}},
                             {{"frame", 62}, {"finger", 0}, {"phase", "up"}, {"x", 300}, {"y", 140}}});
  const Image down =
      RunScene("Ragdoll", "ragdoll_collapsed.png", {"--frames", "240", "--input", Script(tap).string()}, dir);
  const Shading lying = Measure(down, kTorsoBlue, 300);
  EXPECT_GT(lying.count, 2000) << "still in view";
  EXPECT_LT(lying.top, 1000) << "lying on the floor";
  EXPECT_GT(lying.lit + lying.shadowed, 1000);
}

TEST_F(PhysicsSceneRuns, TheShipSailsUnderADragWithTheCameraAlong) {
  nlohmann::json drag =
      nlohmann::json::array({{{"frame", 30}, {"finger", 0}, {"phase", "down"}, {"x", 540}, {"y", 900}}});
  for (int f = 31; f < 140; ++f)
    drag.push_back({{"frame", f}, {"finger", 0}, {"phase", "move"}, {"x", 540 + 240}, {"y", 900 + 200}});
  const Image frame = RunScene("Ship", "ship.png", {"--frames", "150", "--input", Script(drag).string()}, dir);
  const Shading hull = Measure(frame, kHullBrown);
  ExpectLitAndShadowed(hull, "hull");
  // The camera rides along, so the ship is still near the middle of the screen.
  ASSERT_GT(hull.count, 0);
  EXPECT_NEAR(hull.sumX / hull.count, 540, 150);
}

TEST_F(PhysicsSceneRuns, TheCameraFitterShowsItsWholeFrameOnNarrowerAndWiderScreens) {
  struct Size {
    int width, height;
    int left, right, bottom, top;  // where the frame's outer edge falls, in pixels
  };
  // 1080x2340: the size grows to 6.09375, 192 pixels a unit: the frame fills the width.
  // 1536x2048: the size stays 5, 204.8 pixels a unit: the frame fills the height.
  for (const Size s : {Size{1080, 2340, 0, 1080, 210, 2130}, Size{1536, 2048, 192, 1344, 0, 2048},
                       Size{1080, 1920, 0, 1080, 0, 1920}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    const Image frame = RunScene("CameraFit", "camera_fit_" + size + ".png", {"--frames", "30", "--size", size}, dir);
    ASSERT_EQ(frame.Width(), s.width);
    ASSERT_EQ(frame.Height(), s.height);
    auto yellow = [&](int x, int y) {
      const Color32 p = frame.Pixel(x, y);
      return std::abs(p.r - kFrameYellow.r) < 12 && std::abs(p.g - kFrameYellow.g) < 12 &&
             std::abs(p.b - kFrameYellow.b) < 12;
    };
    const int midX = (s.left + s.right) / 2, midY = (s.bottom + s.top) / 2;
    // Each side of the frame is drawn just inside its outer edge (the line is 0.12 units wide)...
    EXPECT_TRUE(yellow(s.left + 6, midY)) << "left side";
    EXPECT_TRUE(yellow(s.right - 7, midY)) << "right side";
    EXPECT_TRUE(yellow(midX, s.bottom + 6)) << "bottom side";
    EXPECT_TRUE(yellow(midX, s.top - 7)) << "top side";
    // ...and nothing of it lies beyond.
    int outside = 0;
    for (int y = 0; y < s.height; y += 2)
      for (int x = 0; x < s.width; x += 2)
        if (x < s.left - 2 || x > s.right + 2 || y < s.bottom - 2 || y > s.top + 2) outside += yellow(x, y);
    EXPECT_EQ(outside, 0);
    // The corner cubes and the crate in the middle all show, lit and shaded.
    for (const Albedo& marker : kMarkers) ExpectLitAndShadowed(Measure(frame, marker), "corner cube");
    ExpectLitAndShadowed(Measure(frame, kCrateOrange), "crate");
  }
}

// In-process: the hub's buttons open these scenes and Escape brings the player back.
TEST(PhysicsScenesFromTheHub, EachOpensFromItsButtonAndEscapeComesBack) {
  test_support::TestApp app;
  app::RegisterAllTypes(app.App());
  app.App().GetScenes().SetBuildList(app::AppBuildList());
  app::InstallBackToHub(app.App());
  for (const char* scene : {"Ball", "Ragdoll", "Ship", "CameraFit"}) {
    SCOPED_TRACE(scene);
    app.App().GetScenes().LoadSceneNow(app.App().GetScenes().IndexOf("Hub"));
    app.Step(60);  // the hub's buttons pop up one after another
    auto* button = app.Scene().Find("Canvas")->GetTransform().Find("List")->Find(scene);
    ASSERT_NE(button, nullptr);
    auto corners = button->GetGameObject().GetNode<engine::RectTransform>()->GetWorldCorners();
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    app.Down(0, centre);
    app.Step();
    app.Up(0, centre);
    app.Step(2);
    EXPECT_EQ(app.Scene().Name(), scene);
    app.Step(30);
    app.Key("Escape", true);
    app.Step(2);
    app.Key("Escape", false);
    EXPECT_EQ(app.Scene().Name(), "Hub");
  }
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

}  // namespace
