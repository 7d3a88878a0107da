// Rect transforms: rectangles from anchors, pivot and offsets; nodes that
// keep their anchored position when the parent's rectangle changes and take
// over a local position set by hand; screen points into rectangles through
// no camera (overlay) and through a camera; the canvas scaler's factor.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/support/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Canvas;
using engine::RectTransform;

// One rectangle per case: the inputs a RectTransform takes, and the two opposite world corners
// that follow from them by hand.
struct LayoutCase {
  const char* name;
  // Anchors and pivot are fractions, of the parent and of the rectangle itself. sizeDelta is added
  // to the distance between the anchors, so it equals the size only where the anchors coincide.
  // StretchedWithInsets spans the whole canvas, so -40 and -60 leave 1080 - 40 = 1040 by 1920 - 60
  // = 1860.
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Vector2 expectedMin, expectedMax;  // world corners on the 1080x1920 overlay canvas
};

class RectLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

// In TopRightCorner the anchor is (1080, 1920) and the offset (-10, -20) puts the pivot, here the
// upper-right corner, at (1070, 1900); taking off the size 100x50 gives the lower-left corner
// (970, 1850).
TEST_P(RectLayout, WorldCornersFollowAnchorsPivotAndOffsets) {
  const LayoutCase& c = GetParam();
  Build([&](engine::Scene& scene, engine::Transform& canvas) {
    auto& rect = *scene.CreateObject<RectTransform>("Panel", &canvas).GetNode<RectTransform>();
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetAnchoredPosition(c.anchoredPosition);
  });
  app.Step();
  auto corners = RectOf("Panel").GetWorldCorners();
  ExpectNear(corners[0].XY(), c.expectedMin);
  ExpectNear(corners[2].XY(), c.expectedMax);
  // Index 1 must be the upper-left corner, so this pins the order in which the corners are listed
  // as well as their places.
  ExpectNear(corners[1].XY(), {c.expectedMin.x, c.expectedMax.y});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"CentredBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910}, {640, 1010}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {970, 1850}, {1070, 1900}},
        LayoutCase{"LowerLeftPivot", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {5, 6}, {5, 6}, {35, 46}},
        LayoutCase{"StretchedWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {0, 0}, {20, 30}, {1060, 1890}},
        LayoutCase{"StretchedAcrossOnly", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 80}, {0, 10}, {0, 970}, {1080, 1050}}),
    [](const auto& info) { return info.param.name; });

// Offsets are the distances of the lower-left and upper-right corners from their anchors. Both
// depend on the anchored position and the size, so setting one has to change both to hold the
// other still. No frame is stepped here: the new values must be readable at once.
TEST_F(UiFixture, OffsetsMoveOneCornerAndLeaveTheOther) {
  Build([](engine::Scene& scene, engine::Transform& canvas) { Node(scene, "Panel", &canvas, {100, 100}, {40, 20}); });
  RectTransform& rect = RectOf("Panel");
  // The node is centred on its position: 100 - 40 / 2 = 80 and 100 - 20 / 2 = 90.
  ExpectNear(rect.OffsetMin(), {80, 90});
  ExpectNear(rect.OffsetMax(), {120, 110});
  rect.SetOffsetMin({60, 50});
  ExpectNear(rect.OffsetMin(), {60, 50});
  ExpectNear(rect.OffsetMax(), {120, 110});
  // 120 - 60 wide and 110 - 50 high.
  ExpectNear(rect.SizeDelta(), {60, 60});
  rect.SetOffsetMax({200, 300});
  ExpectNear(rect.OffsetMin(), {60, 50});
  ExpectNear(rect.SizeDelta(), {140, 250});
}

TEST_F(UiFixture, AChildKeepsItsAnchoredPositionWhenTheParentIsResized) {
  Build([](engine::Scene& scene, engine::Transform& canvas) {
    RectTransform& panel = Node(scene, "Panel", &canvas, {540, 960}, {400, 400});
    RectTransform& badge = *scene.CreateObject<RectTransform>("Badge", &panel).GetNode<RectTransform>();
    badge.SetAnchorMin({1, 1});
    badge.SetAnchorMax({1, 1});
    badge.SetSizeDelta({20, 20});
    badge.SetAnchoredPosition({-10, -10});
  });
  app.Step();
  // The badge's pivot is its centre, which stands 10 in from the panel's corner (740, 1160). With
  // a half size of 10, its own upper-right corner falls exactly on the panel's.
  ExpectNear(RectOf("Badge").GetWorldCorners()[2].XY(), {740, 1160});
  // The panel grows about its centre in x and shrinks in y, so its upper-right corner goes to (540
  // + 300, 960 + 100).
  RectOf("Panel").SetSizeDelta({600, 200});
  app.Step();
  // Still 10 in from the panel's upper-right corner, which moved.
  ExpectNear(RectOf("Badge").GetWorldCorners()[2].XY(), {840, 1060});
  ExpectNear(RectOf("Badge").AnchoredPosition(), {-10, -10});
}

TEST_F(UiFixture, ANewChildStandsAtItsAnchorPoint) {
  Build([](engine::Scene& scene, engine::Transform& canvas) {
    RectTransform& panel = Node(scene, "Panel", &canvas, {540, 960}, {400, 200});
    panel.SetPivot({0, 0});  // the panel moves up and right; its children's anchors go with it
    auto& corner = *scene.CreateObject<RectTransform>("Corner", &panel).GetNode<RectTransform>();
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
  });
  app.Step();
  // No anchored position was ever set, so it has to read zero even though the parent's pivot is
  // not at its centre.
  ExpectNear(RectOf("Corner").AnchoredPosition(), {0, 0});
  // Position is the pivot point, so the child's size plays no part. With its lower-left corner at
  // (540, 960), the panel ends at (940, 1160).
  ExpectNear(RectOf("Corner").Position().XY(), {940, 1160});
}

TEST_F(UiFixture, AMoveByHandBecomesTheAnchoredPosition) {
  Build([](engine::Scene& scene, engine::Transform& canvas) { Node(scene, "Panel", &canvas, {540, 960}, {100, 100}); });
  app.Step();
  RectTransform& rect = RectOf("Panel");
  rect.SetLocalPosition({10, 20, 0});  // the canvas centre is at local (0, 0)
  // The node is anchored to the canvas's lower-left corner, 540 by 960 away from the centre: 540 +
  // 10 and 960 + 20. The value is read before the next step, so the conversion may not wait for
  // it.
  ExpectNear(rect.AnchoredPosition(), {550, 980});
  app.Step();
  // The layout of the following frame must not put the node back where its old anchored position
  // had it.
  EXPECT_EQ(rect.LocalPosition(), (Vector3{10, 20, 0}));
  // Kept across a re-parent with the world position staying.
  rect.SetParent(nullptr, true);
  rect.SetParent(&Get("Canvas").GetTransform(), true);
  app.Step();
  // The centre is still (550, 980), less half of 100 on each axis.
  ExpectNear(rect.GetWorldCorners()[0].XY(), {500, 930});
}

TEST_F(UiFixture, ScreenPointsReachRectanglesWithoutACameraAndThroughOne) {
  Build([](engine::Scene& scene, engine::Transform& canvas) { Node(scene, "Button", &canvas, {300, 400}, {100, 50}); });
  app.Step();
  RectTransform& rect = RectOf("Button");
  Vector2 local;
  // Without a camera, screen pixels serve directly as the overlay canvas's world units. The result
  // is measured from the pivot, here the centre (300, 400).
  ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {310, 395}, nullptr, local));
  ExpectNear(local, {10, -5});
  // The lower-left corner itself counts as inside while the right edge does not, so two buttons
  // that touch never both claim a point on their shared edge.
  EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(rect, {250, 375}, nullptr));
  EXPECT_FALSE(
      engine::RectTransformUtility::RectangleContainsScreenPoint(rect, {350, 400}, nullptr));  // right edge out

  // A camera canvas in front of an orthographic camera showing 10 units of height.
  auto& cameraObject = Scene().CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(5);
  Canvas& canvas = Get<Canvas>("Canvas");
  canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&camera);
  canvas.SetPlaneDistance(10);
  app.Step();
  // The canvas still spans the screen, so the button shows where it did.
  ExpectNear(engine::RectTransformUtility::WorldToScreenPoint(&camera, rect.Position()), {300, 400}, 0.05f);
  // The canvas is now far smaller in world units, yet the local point comes out in canvas units
  // and matches the overlay result. The looser tolerance leaves room for rounding on the way
  // through the camera.
  ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {310, 395}, &camera, local));
  ExpectNear(local, {10, -5}, 0.05f);
}

struct ScaleCase {
  Vector2 screen;
  // 0 follows the width, 1 the height; values between blend the two factors.
  float match;
  float expected;
};

// The blend is geometric: 2160x1920 has factors 2 and 1, and halfway gives the square root of 2,
// about 1.414, where a plain average would give 1.5.
TEST(CanvasScaler, ScalesTheReferenceResolutionToTheScreenByWidthHeightOrABlend) {
  const ScaleCase cases[] = {{{1080, 1920}, 0, 1},       {{540, 960}, 0, 0.5f},          {{2160, 1920}, 0, 2},
                             {{2160, 1920}, 1, 1},       {{2160, 1920}, 0.5f, 1.41421f}, {{1080, 3840}, 0.5f, 1.41421f},
                             {{720, 1280}, 1, 0.666667f}};
  // No reference resolution is set, so the cases rely on the default of 1080x1920. The scaler
  // needs no canvas here, because ScaleFor takes the screen size as an argument.
  engine::CanvasScaler scaler;
  for (const ScaleCase& c : cases) {
    scaler.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler.ScaleFor(c.screen), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // In this mode the screen size drops out and the set factor is returned as it is.
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
  scaler.SetScaleFactor(3);
  EXPECT_EQ(scaler.ScaleFor({100, 100}), 3);
}

// The factor is the smaller of width / 1080 and height / 1920. For 1536x2048 these are 1.4222 and
// 1.0667, so the height decides.
TEST(CanvasScaler, ExpandKeepsTheWholeReferenceFrameOnAnyScreenByTheSmallerFactor) {
  const std::pair<Vector2, float> cases[] = {{{1080, 1920}, 1},     {{540, 960}, 0.5f},  {{1080, 2340}, 1},
                                             {{1536, 2048}, 1.0667f}, {{1080, 1080}, 0.5625f}, {{1920, 1080}, 0.5625f}};
  engine::CanvasScaler scaler;
  scaler.SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
  // A blend at 0.5 would give 1 for 1920x1080 instead of 0.5625, so the last case would expose a
  // match value that leaked in.
  scaler.SetMatchWidthOrHeight(0.5f);  // not asked in this mode
  for (const auto& [screen, expected] : cases)
    EXPECT_NEAR(scaler.ScaleFor(screen), expected, 1e-4f) << screen.x << "x" << screen.y;
}

TEST_F(UiFixture, AnExpandingCanvasCoversAWideScreenWithItsReferenceFrameWholeInTheMiddle) {
  Build([](engine::Scene&, engine::Transform& canvas) {
    canvas.GetGameObject().AddComponent<engine::CanvasScaler>().SetScreenMatchMode(
        engine::CanvasScaler::ScreenMatchMode::Expand);
  });
  SetScreen({1920, 1080});
  app.Step();
  // 1080 pixels hold the 1920 units of the reference height; the width reaches the screen's real edges.
  EXPECT_FLOAT_EQ(Get<Canvas>("Canvas").ScaleFactor(), 0.5625f);
  // The size is in canvas units, 1920 / 0.5625 by 1080 / 0.5625, while the world corners below are
  // in screen pixels.
  ExpectNear(RectOf("Canvas").Size(), {3413.33f, 1920}, 0.05f);
  const auto corners = RectOf("Canvas").GetWorldCorners();
  ExpectNear(corners[0].XY(), {0, 0});
  ExpectNear(corners[2].XY(), {1920, 1080});
}

TEST_F(UiFixture, ACameraCanvasAndItsCameraKeepOneFrameSoAPanelsCornerStaysOnTheWorldFramesCorner) {
  // The frame: 11.25 by 20 world units, 1080 by 1920 canvas units; the panel's corner is the frame's upper right.
  Build([](engine::Scene& scene, engine::Transform& canvas) {
    canvas.GetGameObject().AddComponent<engine::CanvasScaler>().SetScreenMatchMode(
        engine::CanvasScaler::ScreenMatchMode::Expand);
    // Zero size makes the node a single point, so its position is the corner being compared.
    RectTransform& corner = Node(scene, "Corner", &canvas, {540, 960}, {0, 0});
    // Changing the anchors keeps the offset (540, 960) but counts it from the centre: half of
    // 1080x1920, which is the frame's upper-right corner.
    corner.SetAnchorMin({0.5f, 0.5f});  // from the canvas's centre
    corner.SetAnchorMax({0.5f, 0.5f});
  });
  auto& cameraObject = Scene().CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  // Half the visible height, so the frame is 20 units high.
  camera.SetOrthographicSize(10);
  // Width over height of the frame, 11.25 / 20, the same ratio as the canvas's 1080 / 1920. If the
  // two differed, canvas and camera would fit different frames and the corner would drift on some
  // screens.
  camera.SetKeptFrameAspect(0.5625f);
  Canvas& canvas = Get<Canvas>("Canvas");
  canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&camera);
  canvas.SetPlaneDistance(10);
  // The reference shape, then a taller screen and two wider ones. One scene goes through them all,
  // so every size must also replace what the previous one left behind.
  for (const engine::Vector2Int screen : {engine::Vector2Int{1080, 1920}, {1080, 2520}, {1536, 2048}, {1920, 1080}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    SetScreen(screen);
    app.Step();  // the next frame follows the new size
    // 540 and 960 canvas units at 20 / 1920 world units each.
    ExpectNear(RectOf("Corner").Position().XY(), {5.625f, 10}, 1e-3f);
  }
}

// Both factors are 540 / 1080 = 960 / 1920 = 0.5, so the result does not depend on the match
// setting. The canvas keeps its reference size in its own units, and the scale brings its corners
// to the screen's edges.
TEST_F(UiFixture, AScaledOverlayCanvasStillCoversTheScreen) {
  Build([](engine::Scene&, engine::Transform& canvas) { canvas.GetGameObject().AddComponent<engine::CanvasScaler>(); });
  SetScreen({540, 960});
  app.Step();
  Canvas& canvas = Get<Canvas>("Canvas");
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  ExpectNear(RectOf("Canvas").Size(), {1080, 1920});
  auto corners = RectOf("Canvas").GetWorldCorners();
  ExpectNear(corners[0].XY(), {0, 0});
  ExpectNear(corners[2].XY(), {540, 960});
}

}  // namespace
}  // namespace ui_test
