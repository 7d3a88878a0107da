// JoystickMove: a drag moves the node on the ground plane by the finger's
// offset from where it went down, times the frame time and the speed, and
// turns it to face that way; a finger that has not moved, or a position
// that was never filled in, changes nothing.
#include <gtest/gtest.h>

#include "engine/core/frame_clock.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/finger.h"
#include "games/physics/joystick_move.h"
#include "tests/games/physics/physics_test_support.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr Vector3 kStart{2, 0.5f, -1};
const Quaternion kFacing = Quaternion::Euler(0, 30, 0);

class JoystickMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Load([](engine::Scene& s) {
      auto& go = s.CreateObject("Ship");
      go.GetTransform().SetPosition(kStart);
      go.GetTransform().SetRotation(kFacing);
      go.AddComponent<JoystickMove>().SetSpeed(2);
    });
    app.Step();
    ASSERT_FLOAT_EQ(engine::Time::DeltaTime(), test_support::TestApp::kFrameTime);
  }
  static engine::Finger Held(Vector2 start, Vector2 now) {
    engine::Finger f;
    f.StartScreenPosition = start;
    f.LastScreenPosition = now;
    f.ScreenPosition = now;
    return f;
  }
  engine::Transform& Node() { return app.At("Ship").GetTransform(); }
  JoystickMove& Mover() { return app.Get<JoystickMove>("Ship"); }

  physics_test::PhysicsApp app;
};

TEST_F(JoystickMoveTest, AFingerHeldAwayFromItsStartMovesAndTurnsTheNodeEveryStep) {
  struct Case {
    Vector2 offset;  // from the start point, in pixels
    Vector3 facing;  // expected forward
  };
  const float dt = engine::Time::DeltaTime();
  for (const Case c : {Case{{100, 0}, {1, 0, 0}}, Case{{0, 100}, {0, 0, 1}}, Case{{-60, 80}, {-0.6f, 0, 0.8f}},
                       Case{{0, -40}, {0, 0, -1}}}) {
    SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
    Node().SetPosition(kStart);
    Node().SetRotation(kFacing);
    const Vector2 start{300, 400};
    for (int step = 1; step <= 3; ++step) {
      Mover().Move(Held(start, start + c.offset));
      const Vector3 moved = Node().Position() - kStart;
      EXPECT_NEAR(moved.x, step * c.offset.x * dt * 2, 1e-4f);
      EXPECT_NEAR(moved.y, 0, 1e-6f);
      EXPECT_NEAR(moved.z, step * c.offset.y * dt * 2, 1e-4f);
    }
    const Vector3 forward = Node().Forward(), up = Node().Up();
    EXPECT_NEAR(forward.x, c.facing.x, 1e-4f);
    EXPECT_NEAR(forward.y, c.facing.y, 1e-4f);
    EXPECT_NEAR(forward.z, c.facing.z, 1e-4f);
    EXPECT_NEAR(up.y, 1, 1e-4f) << "it stays upright";
  }
}

TEST_F(JoystickMoveTest, AFingerThatHasNotMovedLeavesPositionAndFacingAsTheyWere) {
  Mover().Move(Held({300, 400}, {300, 400}));
  EXPECT_EQ(Node().Position(), kStart);
  EXPECT_NEAR(Quaternion::Angle(Node().Rotation(), kFacing), 0, 0.1f);  // degrees; float acos is coarse near 1
}

TEST_F(JoystickMoveTest, APositionOfZeroIsNoDrag) {
  for (const auto& [start, now] : {std::pair<Vector2, Vector2>{{0, 0}, {300, 400}},
                                   {{300, 400}, {0, 0}},
                                   {{0, 0}, {0, 0}},
                                   {{0, 1e-6f}, {200, 0}}}) {
    Mover().Move(Held(start, now));
    EXPECT_EQ(Node().Position(), kStart) << start.x << "," << start.y << " -> " << now.x << "," << now.y;
    EXPECT_NEAR(Quaternion::Angle(Node().Rotation(), kFacing), 0, 0.1f);  // degrees; float acos is coarse near 1
  }
  // Just past the zero test: a start point one pixel from the corner is a real one.
  Mover().Move(Held({1, 0}, {101, 0}));
  EXPECT_NEAR(Node().Position().x, kStart.x + 100 * engine::Time::DeltaTime() * 2, 1e-4f);
}

TEST_F(JoystickMoveTest, TheSpeedComesFromTheSceneFile) {
  app.LoadText(R"({"objects": [{"name": "Ship", "components": [{"type": "JoystickMove", "_speed": 0.25}]}]})");
  EXPECT_FLOAT_EQ(app.Get<JoystickMove>("Ship").Speed(), 0.25f);
  app.LoadText(R"({"objects": [{"name": "Ship", "components": [{"type": "JoystickMove"}]}]})");
  EXPECT_FLOAT_EQ(app.Get<JoystickMove>("Ship").Speed(), 1) << "the default gain";
}

}  // namespace
