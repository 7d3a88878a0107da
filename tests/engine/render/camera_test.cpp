// Cameras: world to screen and back for orthographic and perspective
// projections, viewport rectangles, rays through screen points, the main
// camera. On the null backend: a 1080x1920 screen and no GL.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "tests/support/test_app.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Vector3;

// Checks each axis apart, so a failure names the one that is off. It is reported at these lines,
// not at the caller's, so a loop over cases needs a SCOPED_TRACE to tell which one failed.
void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // The camera belongs to the scene. A test that makes one per case destroys it and steps the app,
  // so that the cases don't pile up cameras.
  Camera& MakeCamera(Vector3 at, Quaternion rotation = {}) {
    auto& go = scene.CreateObject("Camera");
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetRotation(rotation);
    return go.AddComponent<Camera>();
  }
  test_support::TestApp app;
  // Must stay below app: members are initialised in the order they are declared, and this one
  // calls into app.
  engine::Scene& scene = app.Load([](engine::Scene&) {});
};

TEST_F(CameraTest, TheScreenIsTheBackendsFrame) {
  EXPECT_EQ(engine::Screen::Width(), 1080);
  EXPECT_EQ(engine::Screen::Height(), 1920);
  // Swapping the backend in a running app must show at once: a size remembered from the start
  // would still read 1080 by 1920.
  engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>(engine::Vector2Int{640, 480}));
  EXPECT_EQ(engine::Screen::Width(), 640);
  EXPECT_EQ(engine::Screen::Height(), 480);
}

TEST_F(CameraTest, OrthographicWorldPointsLandOnTheScreenByTheSizeAndAspect) {
  Camera& camera = MakeCamera({0, 0, -10});
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(5);
  const float halfWidth = 5.0f * 1080 / 1920;
  struct Case {
    Vector3 world, screen;
  };
  // Half the height, 960 pixels, shows 5 units, so a unit is 192 pixels. The last case: x = 540 +
  // 1.40625 * 192 = 810, y = 960 + 2.5 * 192 = 1440, and z is the distance from the camera, -4 +
  // 10 = 6.
  const Case cases[] = {
      {{0, 0, 0}, {540, 960, 10}},
      {{0, 5, 0}, {540, 1920, 10}},
      {{-halfWidth, -5, 2}, {0, 0, 12}},
      {{halfWidth / 2, 2.5f, -4}, {810, 1440, 6}},
  };
  for (const Case& c : cases) {
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
    ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
  }
}

TEST_F(CameraTest, PerspectivePointsShrinkWithDistanceAndComeBackAtTheirDepth) {
  Camera& camera = MakeCamera({0, 0, -10});
  camera.SetFieldOfView(90);  // at distance d the screen's top edge is d above the axis
  ExpectNear(camera.WorldToScreenPoint({0, 10, 0}), {540, 1920, 10});
  // Twice as far away the top edge is 20 above the axis, so a height of 10 reaches half way up:
  // 960 + 480 = 1440.
  ExpectNear(camera.WorldToScreenPoint({0, 10, 10}), {540, 1440, 20});
  ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {540, 960, 10});
  // The z handed in picks the depth: 5 in front of z = -10 is z = -5, where the top edge is 5
  // above the axis.
  ExpectNear(camera.ScreenToWorldPoint({540, 1920, 5}), {0, 5, -5});
}

TEST_F(CameraTest, WorldScreenAndViewportRoundTripsHoldForTurnedCameras) {
  // Every point lies in front of the turned camera, so the perspective divide has a positive depth
  // to work with.
  const Vector3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-4, 7, 20}, {0.1f, 0.2f, -2}};
  for (bool ortho : {true, false}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera& camera = MakeCamera({1, 2, -12}, Quaternion::Euler(10, -20, 5));
    camera.SetOrthographic(ortho);
    camera.SetOrthographicSize(6);
    camera.SetFieldOfView(50);
    for (Vector3 p : points) {
      Vector3 screen = camera.WorldToScreenPoint(p);
      ExpectNear(camera.ScreenToWorldPoint(screen), p, 2e-3f);
      Vector3 viewport = camera.WorldToViewportPoint(p);
      ExpectNear(camera.ViewportToWorldPoint(viewport), p, 2e-3f);
      // These values are pixels and run into the hundreds, where float rounding is coarser, hence
      // the wider tolerance.
      ExpectNear(camera.ViewportToScreenPoint(viewport), screen, 1e-2f);
      // The z of both is the distance along the camera's forward.
      EXPECT_NEAR(screen.z, Vector3::Dot(p - camera.GetTransform().Position(), camera.GetTransform().Forward()), 1e-3f);
    }
    // Destroying takes effect at the end of a frame, so the step is what clears this camera away
    // before the next projection's is made.
    scene.Destroy(camera.GetGameObject());
    app.Step();
  }
}

TEST_F(CameraTest, ScreenPointsFollowTheCameraAndItsParentAsTheyMove) {
  auto& rig = scene.CreateObject("Rig").GetTransform();
  Camera& camera = MakeCamera({0, 0, -10});
  // The rig still stands unturned at the origin, so taking it as parent leaves the camera where it
  // was.
  camera.GetTransform().SetParent(&rig);
  camera.SetOrthographic(true);
  const Vector3 centre{540, 960, 10};
  ExpectNear(camera.ScreenToWorldPoint(centre), {0, 0, 0});
  // Every move from here on is followed by a conversion, so a matrix kept from an earlier read
  // without noticing the change would give the old answer.
  camera.GetTransform().SetLocalPosition({3, 0, -10});
  ExpectNear(camera.ScreenToWorldPoint(centre), {3, 0, 0});
  ExpectNear(camera.WorldToScreenPoint({3, 0, 0}), centre);
  rig.SetLocalPosition({0, -2, 0});
  ExpectNear(camera.ScreenToWorldPoint(centre), {3, -2, 0});
  // A ray starts on the near plane, not at the camera itself, so its z is the camera's -10 plus
  // the near distance.
  ExpectNear(camera.ScreenPointToRay(centre.XY()).origin, {3, -2, -10 + camera.NearClipPlane()});
  rig.SetLocalRotation(Quaternion::Euler(0, 0, 90));  // the rig turns: the camera's offset turns with it
  // The offset (3, 0) turned by 90 degrees is (0, 3); with the rig at (0, -2) the camera ends up
  // at (0, 1).
  ExpectNear(camera.ScreenToWorldPoint(centre), {0, 1, 0});
  ExpectNear(camera.WorldToScreenPoint({0, 1, 0}), centre);
  // 1920 / 10 is the pixels in one unit. It rests on the default orthographic size of 5, as this
  // test sets none.
  ExpectNear(camera.WorldToScreenPoint({-1, 1, 0}), {540, 960 + 1920 / 10.0f, 10});  // its up is the world's -x now
}

TEST_F(CameraTest, AViewportRectPlacesTheCameraOnPartOfTheScreen) {
  Camera& camera = MakeCamera({0, 0, -10});
  camera.SetOrthographic(true);
  // The rect is in fractions of the screen: x 0.5 * 1080 = 540, y 0.25 * 1920 = 480, width 540 and
  // height 960.
  camera.SetViewportRect({0.5f, 0.25f, 0.5f, 0.5f});
  const engine::PixelRect r = camera.PixelRectangle();
  EXPECT_EQ(r, (engine::PixelRect{540, 480, 540, 960}));
  EXPECT_FLOAT_EQ(camera.Aspect(), 540.0f / 960.0f);
  // The middle of the view is the middle of the rectangle, not of the screen: 540 + 270 = 810 and
  // 480 + 480 = 960.
  ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {810, 960, 10});
  // Viewport coordinates run from 0 to 1 within the camera's own rectangle, so the top of the view
  // is 1 here too.
  ExpectNear(camera.WorldToViewportPoint({0, 5, 0}), {0.5f, 1, 10});
  ExpectNear(camera.ScreenToViewportPoint({540, 480, 1}), {0, 0, 1});
}

TEST_F(CameraTest, ARayThroughAScreenPointPassesThroughTheWorldPointsThere) {
  for (bool ortho : {true, false}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera& camera = MakeCamera({0, 3, -10}, Quaternion::Euler(15, 0, 0));
    camera.SetOrthographic(ortho);
    const Vector3 target{2, 1, 4};
    Vector3 screen = camera.WorldToScreenPoint(target);
    engine::Ray ray = camera.ScreenPointToRay(screen.XY());
    EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
    // The target's distance along the ray, which needs a direction of length 1. The point found
    // there is the ray's nearest to the target, so it equals the target just when the ray passes
    // through it.
    const float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 2e-3f);
    // Measured along forward, the origin is on the near plane under both projections.
    EXPECT_NEAR(Vector3::Dot(ray.origin - camera.GetTransform().Position(), camera.GetTransform().Forward()),
                camera.NearClipPlane(), 1e-4f);
    scene.Destroy(camera.GetGameObject());
    app.Step();
  }
}

// The designed 9:16 frame of an orthographic size of 5 spans 5.625 by 10 world units.
struct KeptFrameCase {
  engine::Vector2Int screen;
  float halfWidth, halfHeight;  // of the view, in world units
};
// A screen narrower than 9:16 keeps the half width and grows the height: 2.8125 * 2340 / 1080 =
// 6.09375. A wider one keeps the half height: 5 * 1536 / 2048 = 3.75.
const KeptFrameCase kKeptFrameCases[] = {
    {{1080, 1920}, 2.8125f, 5},         // the frame itself
    {{1080, 2340}, 2.8125f, 6.09375f},  // narrower: taller, the width held
    {{1536, 2048}, 3.75f, 5},           // wider: the height held, more at the sides
    {{1920, 1080}, 8.8889f, 5},
};

TEST_F(CameraTest, AKeptFrameStaysWholeInTheViewOfEveryScreenOrthographicOrPerspective) {
  for (const bool orthographic : {true, false})
    for (const KeptFrameCase& c : kKeptFrameCases) {
      SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << (orthographic ? " ortho" : " perspective"));
      // The screen takes its size from the backend, so each case brings a backend of its own.
      engine::RenderSystem::Current().SetBackend(std::make_unique<engine::NullBackend>(c.screen));
      Camera& camera = MakeCamera({0, 0, -10});
      camera.SetOrthographic(orthographic);
      camera.SetOrthographicSize(5);
      // At 10 units a vertical angle of 2 atan(0.5) sees 5 units above and below, as the orthographic size does.
      camera.SetFieldOfView(2 * std::atan(0.5f) * engine::Mathf::Rad2Deg);
      camera.SetKeptFrameAspect(0.5625f);
      EXPECT_NEAR(camera.ViewHalfHeightAt(10), c.halfHeight, 1e-3f);
      // The plane z = 0 is 10 in front of the camera, the distance at which both projections are
      // set to show the same extent, so one table serves both.
      ExpectNear(camera.WorldToViewportPoint({c.halfWidth, c.halfHeight, 0}), {1, 1, 10});
      ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {-c.halfWidth, -c.halfHeight, 0});
      // The projection GL draws with agrees with the conversions.
      const engine::Vector3 clip =
          camera.ViewProjectionMatrix().MultiplyPoint({c.halfWidth, c.halfHeight, 0});
      // Clip z is left out: the check is about where the corner lands, not how depth is mapped.
      ExpectNear({clip.x, clip.y, 0}, {1, 1, 0});
      // The designed size and angle stay as set.
      EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5);
      engine::Destroy(camera.GetGameObject());
      app.Step();
    }
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& untagged = MakeCamera({});
  EXPECT_EQ(Camera::Main(), nullptr);
  // The untagged camera was made first and is still enabled, so finding this one shows that the
  // tag decides.
  Camera& main = MakeCamera({});
  main.GetGameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &main);
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  // The first tagged camera keeps its tag but is disabled, so the search has to pass over it.
  untagged.GetGameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &untagged);
}

}  // namespace
