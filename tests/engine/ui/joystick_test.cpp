// The on-screen joystick: (0, 0) exactly at rest, inside the dead zone and
// after release; the knob follows the finger within the base's radius; the
// direction never exceeds length 1, wherever the finger goes; only the
// finger that pressed steers; disabling lets go.
#include <gtest/gtest.h>

#include <random>

#include "engine/ui/joystick.h"
#include "engine/ui/ui_image.h"
#include "tests/support/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Joystick;
using engine::RectTransform;
using engine::Transform;
using engine::UIImage;

class JoystickTest : public UiFixture {
 protected:
  static constexpr Vector2 kCentre{200, 300};
  // A 300x300 base centred at (200, 300), so the radius is 150; a 100x100 knob at its centre.
  void SetUp() override {
    Build([](engine::Scene& scene, Transform& canvas) {
      auto& base = Node(scene, "Base", &canvas, kCentre, {300, 300});
      base.GetGameObject().AddComponent<UIImage>();
      auto& knob = *scene.CreateObject<RectTransform>("Knob", &base).GetNode<RectTransform>();
      knob.SetSizeDelta({100, 100});
      knob.GetGameObject().AddComponent<UIImage>();  // touches on the knob reach the joystick on its parent
      base.GetGameObject().AddComponent<Joystick>().SetKnob(&knob);
    });
    app.Step();
  }
  Joystick& Stick() { return Get<Joystick>("Base"); }
  Vector2 Knob() { return RectOf("Knob").AnchoredPosition(); }
  static void ExpectExactlyZero(Vector2 v) {
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
  }
};

TEST_F(JoystickTest, ReadsZeroAtRestFollowsTheFingerWithinTheRadiusAndZeroAgainAfterRelease) {
  ExpectExactlyZero(Stick().Direction());
  EXPECT_FALSE(Stick().IsHeld());

  app.Down(0, kCentre);
  app.Step();
  EXPECT_TRUE(Stick().IsHeld());
  ExpectExactlyZero(Stick().Direction());

  struct Case {
    const char* where;
    Vector2 offset;     // of the finger from the centre
    Vector2 knob;       // where the knob stands
    Vector2 direction;  // what the stick reads
  };
  const Case cases[] = {
      {"inside the dead zone", {10, -8}, {10, -8}, {0, 0}},
      {"at the dead zone's edge", {15, 0}, {15, 0}, {0, 0}},
      {"half way right", {75, 0}, {75, 0}, {(0.5f - 0.1f) / 0.9f, 0}},
      {"at the rim, up", {0, 150}, {0, 150}, {0, 1}},
      {"far beyond the rim", {600, -800}, {90, -120}, {0.6f, -0.8f}},
      {"back inside, left", {-120, 0}, {-120, 0}, {-(0.8f - 0.1f) / 0.9f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    app.Move(0, kCentre + c.offset);
    app.Step();
    ExpectNear(Knob(), c.knob);
    ExpectNear(Stick().Direction(), c.direction, 1e-5f);
    if (c.direction == Vector2{0, 0}) ExpectExactlyZero(Stick().Direction());
  }

  app.Up(0, kCentre + Vector2{-120, 0});
  app.Step();
  EXPECT_FALSE(Stick().IsHeld());
  ExpectExactlyZero(Stick().Direction());
  ExpectNear(Knob(), {0, 0});
}

TEST_F(JoystickTest, TheDirectionNeverExceedsLengthOneWhereverTheFingerGoes) {
  std::mt19937 random(14);
  std::uniform_real_distribution<float> anywhere(-2000, 2000);
  app.Down(0, kCentre + Vector2{40, 40});
  app.Step();
  for (int i = 0; i < 300; ++i) {
    // Half of the moves near the rim, where rounding could push the length past 1.
    Vector2 offset{anywhere(random), anywhere(random)};
    if (i % 2) offset = offset * (150.0f / (offset.Magnitude() + 1e-3f)) * (1 + anywhere(random) * 1e-6f);
    app.Move(0, kCentre + offset);
    app.Step();
    ASSERT_LE(Stick().Direction().SqrMagnitude(), 1.0f) << "move " << i;
    ASSERT_LE(Knob().Magnitude(), 150.0f + 1e-3f) << "move " << i;
  }
}

TEST_F(JoystickTest, OnlyThePressingFingerSteersAndDisablingLetsGo) {
  app.Down(0, kCentre + Vector2{100, 0});
  app.Step();
  app.Move(0, kCentre + Vector2{150, 0});
  app.Step();
  ExpectNear(Stick().Direction(), {1, 0});
  // A second finger down on the base and dragging changes nothing; its lifting does not release.
  app.Down(1, kCentre + Vector2{0, 100});
  app.Step();
  app.Move(1, kCentre + Vector2{0, -150});
  app.Step();
  app.Up(1, kCentre + Vector2{0, -150});
  app.Step();
  EXPECT_TRUE(Stick().IsHeld());
  ExpectNear(Stick().Direction(), {1, 0});

  Stick().SetEnabled(false);
  EXPECT_FALSE(Stick().IsHeld());
  ExpectExactlyZero(Stick().Direction());
  ExpectNear(Knob(), {0, 0});
}

}  // namespace
}  // namespace ui_test
