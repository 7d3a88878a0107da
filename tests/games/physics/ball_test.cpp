// Ball: it takes its spawn point when the scene starts; below y = -10 (and
// only below) it goes back there with its velocity cleared and its spin
// kept; in the shipped scene it rolls off the platform and comes back, over
// and over.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "games/physics/ball.h"
#include "tests/games/physics/physics_test_support.h"

namespace {

using engine::Rigidbody;
using engine::Vector3;

constexpr Vector3 kSpawn{1, 2, 3};

// A ball floating where it is put: no gravity and no drag, so only Ball moves it back.
void FloatingBall(engine::Scene& s) {
  auto& go = s.CreateObject("Ball");
  go.GetTransform().SetPosition(kSpawn);
  go.AddComponent<engine::SphereCollider>().Radius = 0.5f;
  auto& body = go.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetAngularDrag(0);
  go.AddComponent<Ball>();
}

TEST(BallTest, TakesItsSpawnPointWhenTheSceneStarts) {
  physics_test::PhysicsApp app;
  app.Load(FloatingBall);
  app.Step();
  EXPECT_EQ(app.Get<Ball>("Ball").Spawn(), kSpawn);
}

TEST(BallTest, ReturnsOnlyFromBelowMinusTen) {
  struct Case {
    float y;
    bool returns;
  };
  for (const Case c : {Case{-10.0f, false}, Case{-10.01f, true}, Case{-9.5f, false}, Case{-250.0f, true}}) {
    SCOPED_TRACE(c.y);
    physics_test::PhysicsApp app;
    app.Load(FloatingBall);
    app.Step();
    auto& ball = app.At("Ball");
    auto& body = app.Get<Rigidbody>("Ball");
    const Vector3 placed{4, c.y, -1};
    ball.GetTransform().SetPosition(placed);
    // Moving sideways only, so a ball that stays keeps its height through the physics step.
    const Vector3 velocity = c.returns ? Vector3{3, -2, 1} : Vector3{0, 0, 0};
    body.SetVelocity(velocity);
    body.SetAngularVelocity({0, 5, 0});
    app.Step();
    if (c.returns) {
      EXPECT_EQ(ball.GetTransform().Position(), kSpawn);
      EXPECT_EQ(body.Velocity(), (Vector3{0, 0, 0}));
    } else {
      EXPECT_EQ(ball.GetTransform().Position(), placed);
    }
    // The spin is not Ball's to change.
    EXPECT_NEAR(body.AngularVelocity().y, 5, 1e-4f);
  }
}

TEST(BallTest, TheShippedBallRollsOffThePlatformAndComesBackOverAndOver) {
  physics_test::PhysicsApp app;
  app.LoadShipped("Ball");
  app.Step();
  auto& ball = app.At("Ball");
  auto& body = app.Get<Rigidbody>("Ball");
  const Vector3 spawn = app.Get<Ball>("Ball").Spawn();
  int returns = 0;
  float lowest = spawn.y, furthest = spawn.x;
  Vector3 last = ball.GetTransform().Position();
  for (int frame = 0; frame < 60 * 20; ++frame) {
    app.Step();
    const Vector3 now = ball.GetTransform().Position();
    if (now == spawn && last != spawn) {
      ++returns;
      EXPECT_EQ(body.Velocity(), (Vector3{0, 0, 0}));
      EXPECT_LT(last.y, Ball::kFallHeight + 0.5f) << "it came back from up there";
    }
    lowest = std::fmin(lowest, now.y);
    furthest = std::fmax(furthest, now.x);
    // Each frame ends with the ball above the line it returns from.
    EXPECT_GE(now.y, Ball::kFallHeight) << "frame " << frame;
    last = now;
  }
  EXPECT_GE(returns, 3);
  EXPECT_GT(furthest, 2.9f) << "it left over the platform's lower end";
  EXPECT_LT(lowest, -9);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

}  // namespace
