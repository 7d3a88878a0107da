// CameraRectSelector: with a main camera of size 5, a 9:16 screen and a
// wider one leave every size alone; a narrower one gives every listed camera
// and virtual camera the main size times the aspect ratio, whatever size
// they had. The shipped scene keeps its whole frame on the screen at every
// one of those sizes, and a screen resized later is fitted again from the
// sizes the cameras had at the start.
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "games/physics/camera_rect_selector.h"
#include "tests/games/physics/physics_test_support.h"

namespace {

using engine::Camera;
using engine::VirtualCamera;

struct ScreenCase {
  int width, height;
  bool widens;
  float size;  // what the main camera's size of 5 becomes
};
const ScreenCase kScreens[] = {
    {1080, 1920, false, 5},        // exactly 9:16
    {1080, 2340, true, 6.09375f},  // narrower: scale 1.21875
    {1536, 2048, false, 5},        // 3:4, wider
    {1920, 1080, false, 5},        // landscape
};

// A main camera of size 5, a second camera of size 3 and virtual cameras of lens sizes 4 and 9, all listed,
// and one camera left off the list.
constexpr const char* kFixture = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
  {"name": "Second", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3, "depth": 1}]},
  {"name": "Unlisted", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 2, "depth": 2}]},
  {"name": "Near", "components": [{"type": "VirtualCamera", "lens": {"OrthographicSize": 4}}]},
  {"name": "Far", "components": [{"type": "VirtualCamera", "lens": {"OrthographicSize": 9}}]},
  {"name": "Fit", "components": [{"type": "CameraRectSelector",
    "_virtualCameras": [{"ref": "Near", "component": "VirtualCamera"}, {"ref": "Far", "component": "VirtualCamera"}],
    "_cameras": [{"ref": "Main Camera", "component": "Camera"}, {"ref": "Second", "component": "Camera"}]}]}
]})";

TEST(CameraRectSelectorTest, NarrowerScreensGetTheMainSizeScaledOthersNothing) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    physics_test::PhysicsApp app;
    engine::RenderSystem::Current().SetBackend(
        std::make_unique<engine::NullBackend>(engine::Vector2Int{c.width, c.height}));
    app.LoadText(kFixture);
    app.Step();
    EXPECT_FLOAT_EQ(app.Get<Camera>("Main Camera").OrthographicSize(), c.size);
    EXPECT_FLOAT_EQ(app.Get<Camera>("Second").OrthographicSize(), c.widens ? c.size : 3);
    EXPECT_FLOAT_EQ(app.Get<VirtualCamera>("Near").Lens().OrthographicSize, c.widens ? c.size : 4);
    EXPECT_FLOAT_EQ(app.Get<VirtualCamera>("Far").Lens().OrthographicSize, c.widens ? c.size : 9);
    EXPECT_FLOAT_EQ(app.Get<Camera>("Unlisted").OrthographicSize(), 2) << "not on the list";
  }
}

TEST(CameraRectSelectorTest, TheAdjustmentHappensOncePerSceneStart) {
  physics_test::PhysicsApp app;
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>(engine::Vector2Int{1080, 2340}));
  app.LoadText(kFixture);
  app.Step(3);
  EXPECT_FLOAT_EQ(app.Get<Camera>("Second").OrthographicSize(), 6.09375f);
  // Sizes set later stay: nothing scales them again, frame after frame.
  app.Get<Camera>("Second").SetOrthographicSize(7);
  app.Step(3);
  EXPECT_FLOAT_EQ(app.Get<Camera>("Second").OrthographicSize(), 7);
}

TEST(CameraRectSelectorTest, AResizedScreenIsFittedAgainFromTheSizesTheCamerasHadAtTheStart) {
  physics_test::PhysicsApp app;
  auto backend = std::make_unique<engine::NullBackend>(engine::Vector2Int{1080, 2340});
  engine::NullBackend& screen = *backend;
  engine::RenderSystem::Current().SetBackend(std::move(backend));
  app.LoadText(kFixture);
  app.Step();
  for (const ScreenCase& c : {kScreens[3], kScreens[1], kScreens[2], kScreens[0]}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    screen.SetFrameSize({c.width, c.height});
    app.Step();
    EXPECT_FLOAT_EQ(app.Get<Camera>("Main Camera").OrthographicSize(), c.size);
    EXPECT_FLOAT_EQ(app.Get<Camera>("Second").OrthographicSize(), c.widens ? c.size : 3);
    EXPECT_FLOAT_EQ(app.Get<VirtualCamera>("Far").Lens().OrthographicSize, c.widens ? c.size : 9);
  }
}

TEST(CameraRectSelectorTest, WithoutAMainCameraItSaysSoAndChangesNothing) {
  physics_test::PhysicsApp app;
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>(engine::Vector2Int{1080, 2340}));
  app.LoadText(R"({"objects": [
    {"name": "Second", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3}]},
    {"name": "Fit", "components": [{"type": "CameraRectSelector", "_cameras": [{"ref": "Second", "component": "Camera"}]}]}
  ]})");
  app.Step();
  EXPECT_FLOAT_EQ(app.Get<Camera>("Second").OrthographicSize(), 3);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "no main camera"));
}

TEST(CameraRectSelectorTest, TheShippedSceneKeepsItsWholeFrameOnTheScreen) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    physics_test::PhysicsApp app;
    engine::RenderSystem::Current().SetBackend(
        std::make_unique<engine::NullBackend>(engine::Vector2Int{c.width, c.height}));
    app.LoadShipped("CameraFit");
    app.Step(2);
    Camera& main = *Camera::Main();
    // The brain took the virtual camera's lens, which the fitter had scaled.
    EXPECT_FLOAT_EQ(main.OrthographicSize(), c.size);
    const auto& frame = app.Get<engine::LineRenderer>("Safe Area Frame");
    ASSERT_EQ(frame.PositionCount(), 4);
    for (int i = 0; i < 4; ++i) {
      const engine::Vector3 p = main.WorldToScreenPoint(frame.GetPosition(i));
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, c.width);
      EXPECT_GE(p.y, 0);
      EXPECT_LE(p.y, c.height);
    }
    EXPECT_EQ(app.Log().ErrorCount(), 0);
  }
}

}  // namespace
