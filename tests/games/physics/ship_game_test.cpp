// ShipGame: the machine starts in Idle; while a finger is down every finger
// update moves the ship one step, in Idle only; the other states, and
// updates after the finger lifted, leave it where it is. The shipped scene
// sails its ship the way the finger drags, its camera riding along.
#include <gtest/gtest.h>

#include "engine/core/frame_clock.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "games/physics/joystick_move.h"
#include "games/physics/ship_game.h"
#include "tests/games/physics/physics_test_support.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kSpeed = 0.5f;

class ShipGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.LoadText(R"({"objects": [
      {"name": "Ship", "components": [{"type": "JoystickMove", "_speed": 0.5}]},
      {"name": "GameManager", "components": [{"type": "ShipGame", "_joystickMove": {"ref": "Ship", "component": "JoystickMove"}}]}
    ]})");
    app.Step();
    game = &app.Get<ShipGame>("GameManager");
  }
  Vector3 ShipAt() { return app.At("Ship").GetTransform().Position(); }
  // Puts a finger down at `start`, moves it by `offset`, and holds it there for `frames` more frames.
  void Hold(Vector2 start, Vector2 offset, int frames) {
    app.Down(0, start);
    app.Step();
    app.Move(0, start + offset);
    app.Step(frames);
  }

  physics_test::PhysicsApp app;
  ShipGame* game = nullptr;
};

TEST_F(ShipGameTest, StartsInIdle) { EXPECT_EQ(game->GetStateMachine().GetCurrentState(), ShipState::Idle); }

TEST_F(ShipGameTest, EveryFingerUpdateInIdleMovesTheShipOneStep) {
  Hold({300, 400}, {100, 0}, 5);
  // The frame it went down the finger had not moved; the five after it each moved the ship.
  const float step = 100 * engine::Time::DeltaTime() * kSpeed;
  EXPECT_NEAR(ShipAt().x, 5 * step, 1e-4f);
  EXPECT_NEAR(ShipAt().z, 0, 1e-6f);
  // Lifted: the lift frame's update still moves it once, then nothing.
  app.Up(0, {400, 400});
  app.Step();
  const Vector3 lifted = ShipAt();
  EXPECT_NEAR(lifted.x, 6 * step, 1e-4f);
  app.Step(5);
  EXPECT_EQ(ShipAt(), lifted);
}

TEST_F(ShipGameTest, DragsInAnyOtherStateLeaveTheShipWhereItIs) {
  for (ShipState state : {ShipState::Move, ShipState::Attack, ShipState::Dead}) {
    SCOPED_TRACE(static_cast<int>(state));
    game->GetStateMachine().ChangeState(state);
    const Vector3 before = ShipAt();
    Hold({300, 400}, {100, 60}, 5);
    EXPECT_EQ(ShipAt(), before);
    app.Up(0, {400, 460});
    app.Step();
  }
  // Back in Idle the same drag moves it again.
  game->GetStateMachine().ChangeState(ShipState::Idle);
  Hold({300, 400}, {100, 60}, 5);
  EXPECT_GT(ShipAt().x, 0);
  EXPECT_GT(ShipAt().z, 0);
}

TEST_F(ShipGameTest, TheShippedShipSailsTheWayTheFingerDragsWithTheCameraAlong) {
  app.LoadShipped("Ship");
  app.Step();
  auto& ship = app.At("Ship").GetTransform();
  auto* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Vector3 shipStart = ship.Position();
  const Vector3 offset = camera->GetTransform().Position() - shipStart;
  Hold({540, 900}, {-200, 150}, 90);
  const Vector3 moved = ship.Position() - shipStart;
  EXPECT_LT(moved.x, -1);
  EXPECT_GT(moved.z, 1);
  EXPECT_NEAR(moved.x / moved.z, -200.0f / 150.0f, 1e-3f);
  // Facing the way it sails.
  EXPECT_NEAR(ship.Forward().x, -0.8f, 1e-3f);
  EXPECT_NEAR(ship.Forward().z, 0.6f, 1e-3f);
  // The camera kept its offset, so the ship is still in the middle of the screen.
  const Vector3 now = camera->GetTransform().Position() - ship.Position();
  EXPECT_NEAR((now - offset).Magnitude(), 0, 1e-3f);
  const Vector3 onScreen = camera->WorldToScreenPoint(ship.Position());
  EXPECT_NEAR(onScreen.x, 540, 60);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

}  // namespace
