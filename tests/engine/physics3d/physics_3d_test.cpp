// 3D physics on Bullet: force modes, transform sync rules (teleports,
// kinematic bodies, write-back), layers, the ray test, joints and settings.
// Triggers have a file of their own.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/core/scene_director.h"
#include "engine/core/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/character_joint.h"
#include "engine/physics3d/hinge_joint.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/physics_3d_system.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "tests/support/test_app.h"

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

// The expected numbers are worked out from this length, so one step of gravity changes a velocity
// by 9.81 * 0.02 = 0.1962 m/s. Tests that want a frame without a fixed step pass a quarter of it
// instead.
constexpr float kStep = 0.02f;  // one fixed step per frame

// Returns the object so that a test can still set gravity, kinematic state or layer before the
// first step. With a radius of 0.5, a ball at rest on the floor has its centre at y = 0.5, which
// many expectations below rely on.
GameObject& Ball(engine::Scene& s, const char* name, Vector3 at, float mass = 1) {
  auto& go = s.CreateObject(name);
  go.GetTransform().SetPosition(at);
  go.AddComponent<engine::SphereCollider>().Radius = 0.5f;
  go.AddComponent<Rigidbody>().SetMass(mass);
  return go;
}

// The box is 1 thick and centred at y = -0.5, so its top face lies at y = 0. It has no Rigidbody,
// which makes it static. It reaches 20 m out from the origin along x and z.
GameObject& Floor(engine::Scene& s, int layer = 0) {
  auto& floor = s.CreateObject("Floor");
  floor.SetLayer(layer);
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>().Size = {40, 1, 40};
  return floor;
}

// Compares axis by axis, so the tolerance is not a bound on the distance between the points. A
// tolerance of 0 asks for equal values, as the settings test does.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Mass 2 tells the modes apart. A push of 10 along x gives 10 * 0.02 / 2 = 0.1 as a force, 10 *
// 0.02 = 0.2 as an acceleration, 10 / 2 = 5 as an impulse and 10 as a velocity change.
TEST(Physics3D, EachForceModeChangesTheVelocityByItsTextbookAmountOverOneStep) {
  struct Case {
    ForceMode mode;
    Vector3 push;
    Vector3 expectedChange;  // mass 2, one step of 0.02 s
  } cases[] = {
      {ForceMode::Force, {10, 0, -4}, {10 * kStep / 2, 0, -4 * kStep / 2}},
      {ForceMode::Acceleration, {10, 0, -4}, {10 * kStep, 0, -4 * kStep}},
      {ForceMode::Impulse, {10, 0, -4}, {10.0f / 2, 0, -4.0f / 2}},
      {ForceMode::VelocityChange, {10, 0, -4}, {10, 0, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A fresh app for each mode, so that no velocity or pending force carries over from the case
    // before.
    test_support::TestApp app;
    // Gravity is off because it would add -0.1962 to y in each step and blur the comparison.
    app.Load([](engine::Scene& s) { Ball(s, "Ball", {0, 5, 0}, 2).GetComponent<Rigidbody>()->SetUseGravity(false); });
    auto& body = *app.Scene().Find("Ball")->GetComponent<Rigidbody>();
    // The step's sync builds the Bullet body, so one step is taken before the velocity is set and
    // the push is measured.
    app.Step(1, kStep);
    // Starting from a velocity that is not zero shows that the push is added to it and does not
    // replace it.
    body.SetVelocity({1, 2, 3});
    body.AddForce(c.push, c.mode);
    app.Step(1, kStep);
    ExpectNear(body.Velocity(), Vector3{1, 2, 3} + c.expectedChange, 1e-4f);
    // A force lasts one step only.
    app.Step(1, kStep);
    ExpectNear(body.Velocity(), Vector3{1, 2, 3} + c.expectedChange, 1e-4f);
  }
}

TEST(Physics3D, ABodyFallsUnderGravityAndRestsOnAStaticFloor) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    Ball(s, "Ball", {0, 3, 0});
    Ball(s, "Floating", {5, 3, 0}).GetComponent<Rigidbody>()->SetUseGravity(false);
  });
  app.Step(1, kStep);
  // Velocity after exactly one step is gravity times the step, about -0.196 m/s. This has to be
  // read before the ball lands.
  EXPECT_NEAR(app.Scene().Find("Ball")->GetComponent<Rigidbody>()->Velocity().y, -9.81f * kStep, 1e-4f);
  // 150 steps are 3 s. The ball falls 2.5 m before it touches the floor, which takes about 0.7 s,
  // so the rest is time to settle.
  app.Step(150, kStep);
  ExpectNear(app.Scene().Find("Ball")->GetTransform().Position(), {0, 0.5f, 0}, 0.05f);
  // The second ball shows that SetUseGravity(false) holds for one body while its neighbour in the
  // same world falls.
  ExpectNear(app.Scene().Find("Floating")->GetTransform().Position(), {5, 3, 0}, 1e-5f);
}

TEST(Physics3D, ADynamicBodysTransformMatchesBulletAfterTheStep) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    // Under a moved, turned parent, so the write-back goes through a parent's conversion.
    auto& holder = s.CreateObject("Holder");
    holder.GetTransform().SetPosition({2, 1, -3});
    holder.GetTransform().SetRotation(Quaternion::Euler(0, 40, 0));
    auto& box = s.CreateObject("Box", &holder.GetTransform());
    box.GetTransform().SetLocalPosition({0, 3, 0});
    box.AddComponent<engine::BoxCollider>().Size = {1, 0.5f, 2};
    box.AddComponent<Rigidbody>();
  });
  // The box is reached through its parent, as the holder's first child. Its world height at the
  // start is 1 + 3 = 4.
  auto& box = *app.Scene().Find("Holder")->GetTransform().GetChild(0).GetGameObject().GetComponent<Rigidbody>();
  app.Step(1, kStep);
  // The spin makes the rotation change from step to step. Without it the box would fall without
  // turning, and the rotation check below would prove little.
  box.SetAngularVelocity({3, 1, -2});
  for (int i = 0; i < 60; ++i) {
    app.Step(1, kStep);
    const btTransform& pose = box.Body()->getWorldTransform();
    Vector3 p = box.GetTransform().Position();
    Quaternion q = box.GetTransform().Rotation();
    btQuaternion bq = pose.getRotation();
    ASSERT_NEAR(p.x, pose.getOrigin().x(), 1e-5f);
    ASSERT_NEAR(p.y, pose.getOrigin().y(), 1e-5f);
    ASSERT_NEAR(p.z, pose.getOrigin().z(), 1e-5f);
    // A quaternion and its negative stand for the same rotation, so the absolute value of the dot
    // product is compared with 1, not the components one by one.
    ASSERT_NEAR(std::fabs(Quaternion::Dot(q, {bq.x(), bq.y(), bq.z(), bq.w()})), 1.0f, 1e-5f);
  }
  EXPECT_LT(box.GetTransform().Position().y, 3.5f);  // it did fall
}

TEST(Physics3D, MovingADynamicBodysTransformTeleportsItsBody) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    Ball(s, "Ball", {0, 0.5f, 0});
  });
  // 30 steps let the ball settle on the floor, so the move that follows has to override a body in
  // contact.
  app.Step(30, kStep);
  auto& ball = *app.Scene().Find("Ball");
  // Written between steps by the test, as game code would do it. The next step must take this as
  // the body's new place and not write the old pose back over it.
  ball.GetTransform().SetPosition({6, 4, 2});
  app.Step(1, kStep);
  Vector3 p = ball.GetTransform().Position();
  EXPECT_NEAR(p.x, 6, 1e-4f);
  EXPECT_NEAR(p.z, 2, 1e-4f);
  // The ball still falls during the step after the teleport, by about 9.81 * 0.02 * 0.02 = 0.004
  // m, so y is checked against a bound just below 4.
  EXPECT_GT(p.y, 3.9f);
  // Checks the Bullet body as well as the transform, since the transform alone could hold the new
  // value while the body stayed behind.
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->Body()->getWorldTransform().getOrigin().x(), 6, 1e-4f);
}

TEST(Physics3D, AKinematicBodyFollowsItsTransformAndPushesADynamicOne) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    auto& pusher = s.CreateObject("Pusher");
    pusher.GetTransform().SetPosition({-3, 0.5f, 0});
    pusher.AddComponent<engine::BoxCollider>();
    // Kinematic turns the direction of the sync round: the body takes its pose from the transform,
    // and the step must not write one back.
    pusher.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& crate = s.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<engine::BoxCollider>();
    crate.AddComponent<Rigidbody>();
  });
  auto& pusher = *app.Scene().Find("Pusher");
  auto& crate = *app.Scene().Find("Crate");
  app.Step(10, kStep);
  for (int i = 0; i < 100; ++i) {
    // 0.05 m in a step of 0.02 s is 2.5 m/s, the velocity expected of the body below although no
    // test code sets it.
    pusher.GetTransform().Translate({0.05f, 0, 0});  // 2.5 m/s, by game code
    app.Step(1, kStep);
    const btTransform& pose = pusher.GetComponent<Rigidbody>()->Body()->getWorldTransform();
    ASSERT_NEAR(pose.getOrigin().x(), pusher.GetTransform().Position().x, 1e-5f);
  }
  // 100 moves of 0.05 m from x = -3 end at x = 2. A push back from the crate would show up here as
  // a difference.
  EXPECT_NEAR(pusher.GetTransform().Position().x, 2, 1e-4f);  // the body never moved the transform
  EXPECT_NEAR(pusher.GetComponent<Rigidbody>()->Velocity().x, 2.5f, 1e-2f);
  // The crate was shoved ahead of the pusher, along +x.
  EXPECT_GT(crate.GetTransform().Position().x, pusher.GetTransform().Position().x + 0.9f);
  EXPECT_NEAR(crate.GetTransform().Position().z, 0, 0.1f);
  // However slowly it goes, it is never left behind.
  for (int i = 0; i < 5; ++i) {
    // 0.02 mm in a step is 1 mm/s. EXPECT_FLOAT_EQ allows a gap of four float steps, far less than
    // one such move at this height, so a sync that skipped small moves would fail at the first
    // one.
    pusher.GetTransform().Translate({0, 2e-5f, 0});
    app.Step(1, kStep);
    EXPECT_FLOAT_EQ(pusher.GetComponent<Rigidbody>()->Body()->getWorldTransform().getOrigin().y(),
                    pusher.GetTransform().Position().y);
  }
}

TEST(Physics3D, SwitchingKinematicHandsABodyToPhysicsAndBack) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) { Ball(s, "Ball", {0, 5, 0}).GetComponent<Rigidbody>()->SetIsKinematic(true); });
  auto& ball = *app.Scene().Find("Ball");
  auto& body = *ball.GetComponent<Rigidbody>();
  app.Step(20, kStep);
  EXPECT_NEAR(ball.GetTransform().Position().y, 5, 1e-6f);
  // The push must be dropped and not kept for later: if it were kept, the velocity along z would
  // come out as 53 and not 3 once the body is dynamic.
  body.AddForce({0, 0, 50}, ForceMode::Impulse);  // kinematic: no effect
  body.SetIsKinematic(false);
  // No step is taken between the switch and this push, so the body must accept forces as soon as
  // SetIsKinematic(false) returns. With mass 1 an impulse of 3 gives 3 m/s.
  body.AddForce({0, 0, 3}, ForceMode::Impulse);  // taken at once
  app.Step(1, kStep);
  EXPECT_NEAR(body.Velocity().z, 3, 1e-4f);
  EXPECT_LT(ball.GetTransform().Position().y, 5);
  body.SetIsKinematic(true);
  // The ball is moving when it becomes kinematic again. Its height is noted here to show that
  // neither gravity nor the leftover velocity moves it in the next 20 steps.
  float y = ball.GetTransform().Position().y;
  app.Step(20, kStep);
  EXPECT_NEAR(ball.GetTransform().Position().y, y, 1e-6f);
}

// Covers a separated pair in both orders, a layer separated from itself, and the neighbours of
// those pairs, which must still collide: 8 with 8, 10 with 0 and 31 with 9.
TEST(Physics3D, LayersThatTheMatrixSeparatesNeverCollide) {
  struct Case {
    int ballLayer, floorLayer;
    bool fallsThrough;
  } cases[] = {{0, 0, false},  {8, 9, true},   {9, 8, true},  {8, 8, false},
               {10, 10, true}, {10, 0, false}, {31, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ballLayer << " on " << c.floorLayer);
    test_support::TestApp app;
    // One pair is set through the system and the other through the static Physics call, so both
    // ways into the matrix are covered. Both are set before the scene loads and its bodies are
    // built.
    engine::Physics3DSystem::Current().SetLayerCollision(8, 9, false);
    engine::Physics::IgnoreLayerCollision(10, 10);
    app.Load([&](engine::Scene& s) {
      Floor(s, c.floorLayer);
      Ball(s, "Ball", {0, 1, 0}).SetLayer(c.ballLayer);
    });
    app.Step(60, kStep);
    // 60 steps are 1.2 s, in which a free ball drops about 7 m from y = 1. One held by the floor
    // rests near 0.5, so -1 separates the two outcomes with a wide margin.
    EXPECT_EQ(app.Scene().Find("Ball")->GetTransform().Position().y < -1, c.fallsThrough);
  }
}

TEST(Physics3D, ALayerChangedDuringPlayTakesEffectAtTheNextStep) {
  test_support::TestApp app;
  engine::Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped, because ignoring a pair must hold in both orders.
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
  app.Load([](engine::Scene& s) {
    Floor(s, 9);
    Ball(s, "Ball", {0, 0.5f, 0});
  });
  app.Step(30, kStep);
  auto& ball = *app.Scene().Find("Ball");
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
  // The ball is resting on the floor at this moment, so the change must also end a contact that
  // already exists, not just keep new ones from forming.
  ball.SetLayer(8);
  app.Step(30, kStep);
  EXPECT_LT(ball.GetTransform().Position().y, 0);
}

// The targets stand along +z: Near at 2 on the layer that rays ignore by default, Trigger at 4,
// Part at 6 + 2 = 8 as a child of Body, and Far at 12. Each query changes the filter or the length
// and so picks out another one.
TEST(Physics3D, TheRayTestFindsTheNearestColliderOnTheLayersAsked) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    auto& near = s.CreateObject("Near");
    near.SetLayer(engine::Physics::IgnoreRaycastLayer);
    near.GetTransform().SetPosition({0, 0, 2});
    near.AddComponent<engine::BoxCollider>();
    auto& trigger = s.CreateObject("Trigger");
    trigger.GetTransform().SetPosition({0, 0, 4});
    trigger.AddComponent<engine::BoxCollider>().IsTrigger = true;
    // A body whose collider sits on a child: the hit names the child's collider and the body.
    auto& body = s.CreateObject("Body");
    body.GetTransform().SetPosition({0, 0, 6});
    body.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& part = s.CreateObject("Part", &body.GetTransform());
    part.GetTransform().SetLocalPosition({0, 0, 2});
    part.AddComponent<engine::SphereCollider>().Radius = 0.5f;
    auto& far = s.CreateObject("Far");
    far.GetTransform().SetPosition({0, 0, 12});
    far.AddComponent<engine::BoxCollider>();
  });
  // One step is taken before the queries so that the body and its child collider are in the world.
  app.Step(1, kStep);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Part");
  EXPECT_EQ(hit.rigidbody, app.Scene().Find("Body")->GetComponent<Rigidbody>());
  // The sphere's centre is at z = 8 and its radius is 0.5, so the ray meets it at 7.5, and the
  // normal points back along the ray.
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  ExpectNear(hit.point, {0, 0, 7.5f}, 1e-3f);
  ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);

  // All layers are asked for, so Near is found. Triggers are still left out, as the last argument
  // is not given.
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~0u));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
  // The default layers leave out Near, and the last argument lets triggers in, so Trigger at 4
  // comes before Part.
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, engine::Physics::DefaultRaycastLayers, true));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Trigger");
  // A length of 7 ends half a metre short of the sphere's surface. Near and Trigger lie within
  // reach but the default filter leaves them out.
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 7));
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));

  std::vector<engine::RaycastHit> hits;
  // With every layer and triggers let in, the call returns the count of hits, and the list is
  // ordered from near to far, which the indexes below depend on.
  ASSERT_EQ(engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 100, ~0u, true), 4);
  EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Near");
  EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "Trigger");
  EXPECT_EQ(hits[2].collider->GetGameObject().Name(), "Part");
  EXPECT_EQ(hits[3].collider->GetGameObject().Name(), "Far");
}

TEST(Physics3D, ASceneWorldAndItsCollidersWithoutABodyStandBeforeTheFirstFixedStep) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    Ball(s, "Body", {0, 3, 0});
    s.CreateObject("Zone").AddComponent<engine::BoxCollider>().IsTrigger = true;
  });
  app.Step(1, kStep / 4);  // the load frame: too short for a fixed step
  // FindWorld gives null when the scene has no world, so this shows that the load frame made one
  // although no fixed step ran.
  const btDiscreteDynamicsWorld* world = engine::Physics3DSystem::Current().FindWorld(app.Scene());
  ASSERT_NE(world, nullptr);
  auto& scene = app.Scene();
  EXPECT_NE(scene.Find("Floor")->GetComponent<engine::BoxCollider>()->CollisionObject(), nullptr);
  EXPECT_NE(scene.Find("Zone")->GetComponent<engine::BoxCollider>()->CollisionObject(), nullptr);
  // The ball's collider waits for its body, which the step's sync builds.
  app.Step(1, kStep);
  // The count is read through the pointer taken before the step, so the step must add the ball to
  // the same world and not build another.
  EXPECT_EQ(world->getNumCollisionObjects(), 3);
}

// The first collision pass (pairs, their collision algorithms and contact
// manifolds, the triggers' contact tests) is taken at the end of the load
// frame, where the world is built, without moving anything or telling any
// trigger of what it holds; the first step then finds it all made.
TEST(Physics3D, TheLoadFrameRunsTheFirstCollisionPassSoTheFirstStepMakesNoPairsOrManifolds) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    Ball(s, "Resting", {0, 0.5f, 0});
    auto& crate = s.CreateObject("Crate");
    crate.GetTransform().SetPosition({3, 0.5f, 0});
    crate.AddComponent<engine::BoxCollider>();
    auto& zone = s.CreateObject("Zone");
    zone.GetTransform().SetPosition({-3, 0.5f, 0});
    zone.AddComponent<engine::BoxCollider>().IsTrigger = true;
  });
  int entered = 0;
  // Subscribed before the first frame, so an event sent during the load frame would be counted and
  // fail the check for 0 below.
  app.Scene().Find("Zone")->GetComponent<engine::BoxCollider>()->TriggerEnter().Subscribe(
      [&](engine::Collider* const&) { ++entered; });
  app.Step(1, kStep / 4);  // the load frame: too short for a fixed step
  btDiscreteDynamicsWorld& world = engine::Physics3DSystem::Current().DynamicsWorld(app.Scene());
  const int pairs = world.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
  const int manifolds = world.getDispatcher()->getNumManifolds();
  EXPECT_EQ(pairs, 3);      // the floor with the ball, the crate and the zone
  EXPECT_EQ(manifolds, 1);  // the ball's: a trigger's pair has none, nor two colliders without a body
  // Nothing moved, and nobody was told: the pass is not a step.
  auto* ball = app.Scene().Find("Resting")->GetComponent<Rigidbody>();
  // Compared exactly, without a tolerance: even one step of gravity would change the height or the
  // velocity.
  EXPECT_EQ(ball->GetTransform().Position().y, 0.5f);
  EXPECT_EQ(ball->Velocity().SqrMagnitude(), 0.0f);
  EXPECT_EQ(entered, 0);

  app.Step(1, kStep);
  // The same numbers as before the step show that it reused the pairs and manifolds of the first
  // pass.
  EXPECT_EQ(world.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs(), pairs);
  EXPECT_EQ(world.getDispatcher()->getNumManifolds(), manifolds);
  EXPECT_EQ(entered, 1);  // the floor, told by the step
}

// Colliders below a Rigidbody share its one collision object, so the object alone cannot name the
// collider. The checks go from object and part index to collider, and from each shape's user
// pointer to its owner.
TEST(Physics3D, EveryCollisionObjectLeadsBackToItsCollider) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    auto& body = Ball(s, "Body", {0, 3, 0});
    auto& arm = s.CreateObject("Arm", &body.GetTransform());
    arm.GetTransform().SetLocalPosition({1, 0, 0});
    arm.AddComponent<engine::CapsuleCollider>();
    auto& zone = s.CreateObject("Zone");
    zone.AddComponent<engine::BoxCollider>().IsTrigger = true;
  });
  app.Step(1, kStep);
  btDiscreteDynamicsWorld& world = engine::Physics3DSystem::Current().DynamicsWorld(app.Scene());
  // There are four colliders but three objects, as the arm's capsule is part of the body's object.
  ASSERT_EQ(world.getNumCollisionObjects(), 3);  // floor, body, zone
  auto& scene = app.Scene();
  auto* floor = scene.Find("Floor")->GetComponent<engine::BoxCollider>();
  auto* ball = scene.Find("Body")->GetComponent<engine::SphereCollider>();
  auto* arm = scene.Find("Body")->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::CapsuleCollider>();
  auto* zone = scene.Find("Zone")->GetComponent<engine::BoxCollider>();
  EXPECT_EQ(engine::Physics3DSystem::ColliderOf(*floor->CollisionObject()), floor);
  EXPECT_EQ(engine::Physics3DSystem::ColliderOf(*zone->CollisionObject()), zone);
  btCollisionObject& body = *ball->CollisionObject();
  EXPECT_EQ(arm->CollisionObject(), &body);
  // The shared object's own user pointer names the collider on the body's object itself. The arm
  // is reached by its part index, 1, or by its shape.
  EXPECT_EQ(static_cast<engine::Collider*>(body.getUserPointer()), ball);
  EXPECT_EQ(engine::Physics3DSystem::ColliderOf(body, 0), ball);
  EXPECT_EQ(engine::Physics3DSystem::ColliderOf(body, 1), arm);
  for (engine::Collider* c : {static_cast<engine::Collider*>(floor), static_cast<engine::Collider*>(ball),
                              static_cast<engine::Collider*>(arm), static_cast<engine::Collider*>(zone)})
    EXPECT_EQ(c->Shape()->getUserPointer(), c);
}

TEST(Physics3D, ABallRestsOnAStaticTriangleMesh) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    auto& ground = s.CreateObject("Ground");
    auto& mesh = ground.AddComponent<engine::MeshCollider>();
    mesh.Vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Two triangles make a 20 by 20 square at y = 0. Both are wound so that the cross product of
    // their edges, (second - first) x (third - first), points up, towards the ball.
    mesh.Triangles = {0, 2, 1, 0, 3, 2};
    // The point x = 1, z = 1 lies on the diagonal that the two triangles share, so the ball lands
    // on the seam between them.
    Ball(s, "Ball", {1, 2, 1});
  });
  app.Step(120, kStep);
  ExpectNear(app.Scene().Find("Ball")->GetTransform().Position(), {1, 0.5f, 1}, 0.05f);
}

TEST(Physics3D, ShapesThatCannotBeBuiltAreLoggedAndLeftOut) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*add)(GameObject&);
    const char* message;
  } cases[] = {
      {"MovingMesh",
       [](GameObject& go) {
         auto& m = go.AddComponent<engine::MeshCollider>();
         m.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
         m.Triangles = {0, 1, 2};
         // The mesh itself is valid. Adding the Rigidbody is what makes it an error.
         go.AddComponent<Rigidbody>();
       },
       "MovingMesh/MeshCollider: a triangle mesh cannot move with a rigid body"},
      {"BadIndex",
       [](GameObject& go) {
         auto& m = go.AddComponent<engine::MeshCollider>();
         m.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
         // Three vertices allow indexes 0 to 2, so 3 is the first one out of range.
         m.Triangles = {0, 1, 3};
       },
       "triangle vertex 3 is not one of the 3 vertices"},
      {"FlatBox",
       [](GameObject& go) {
         go.AddComponent<engine::BoxCollider>().Size = {1, 0, 1};
       },
       "every side of a box collider must be positive"},
      {"Sideways", [](GameObject& go) { go.AddComponent<engine::CapsuleCollider>().Direction = 3; },
       "a capsule's direction is 0 (x), 1 (y) or 2 (z), got 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TestApp app;
    // The object takes the case's name, because the logged message can begin with the object and
    // collider names, as in "MovingMesh/MeshCollider".
    app.Load([&](engine::Scene& s) { c.add(s.CreateObject(c.name)); });
    app.Step(3, kStep);
    EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, c.message));
    EXPECT_EQ(app.Log().ErrorCount(), 1);  // once, not every step
  }
}

TEST(Physics3D, AHingeKeepsAPendulumAtItsLengthAroundItsAxisAndWithinItsLimits) {
  struct Case {
    bool useLimits;
    // Without limits the bob swings down to 5 - 2 = 3, so its lowest point must lie between 2.9
    // and 3.1. With limits of 30 degrees it stops at 5 - 2 * sin(30°) = 4, so the range is 3.9 to
    // 4.1.
    float lowestAtMost, lowestAtLeast;  // the bob starts level with the pivot, 2 m out; limits are a little soft
  } cases[] = {{false, 3.1f, 2.9f}, {true, 4.1f, 5 - 2 * std::sin(30 * engine::Mathf::Deg2Rad) - 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.useLimits);
    test_support::TestApp app;
    app.Load([&](engine::Scene& s) {
      auto& bob = Ball(s, "Bob", {2, 5, 0});
      // No connected body is set, so the hinge holds the bob to a fixed point in the world.
      auto& hinge = bob.AddComponent<engine::HingeJoint>();
      hinge.Anchor = {-2, 0, 0};  // the pivot at (0, 5, 0), in the bob's space
      hinge.Axis = {0, 0, 1};
      hinge.UseLimits = c.useLimits;
      hinge.MinAngle = -30;
      hinge.MaxAngle = 30;
    });
    auto& bob = *app.Scene().Find("Bob");
    float lowest = 5;
    // 3 s is long enough for the bob to swing from level through its lowest point. The length and
    // the plane are checked after each step, as a joint that drifts could still end in the right
    // place.
    for (int i = 0; i < 150; ++i) {
      app.Step(1, kStep);
      Vector3 p = bob.GetTransform().Position();
      lowest = std::min(lowest, p.y);
      ASSERT_NEAR(Vector3::Distance(p, {0, 5, 0}), 2, 0.02f);
      // The hinge turns about z, so the bob has to stay in the plane z = 0.
      ASSERT_NEAR(p.z, 0, 1e-3f);
    }
    EXPECT_LT(lowest, c.lowestAtMost);
    EXPECT_GT(lowest, c.lowestAtLeast);
  }
}

TEST(Physics3D, CharacterJointsHoldCapsuleLimbsTogetherAsTheyFall) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Floor(s);
    auto limb = [&](const char* name, Vector3 at) -> GameObject& {
      auto& go = s.CreateObject(name);
      go.GetTransform().SetPosition(at);
      auto& capsule = go.AddComponent<engine::CapsuleCollider>();
      capsule.Radius = 0.15f;
      capsule.Height = 1;
      go.AddComponent<Rigidbody>();
      return go;
    };
    // The limbs are 1 m long and their centres 1 m apart, so the upper one's bottom end and the
    // lower one's top end meet at y = 2.5, where the joint sits.
    auto& upper = limb("Upper", {0, 3, 0});
    auto& lower = limb("Lower", {0, 2, 0});
    auto& joint = lower.AddComponent<engine::CharacterJoint>();
    joint.ConnectedBody = upper.GetComponent<Rigidbody>();
    joint.Anchor = {0, 0.5f, 0};  // the lower limb's top end
    joint.Axis = {0, 1, 0};
    joint.SwingAxis = {1, 0, 0};
  });
  auto& upper = *app.Scene().Find("Upper");
  auto& lower = *app.Scene().Find("Lower");
  // A sideways push bends the pair, so the joint has to pull while they fall and does not merely
  // follow two limbs dropping in line.
  lower.GetComponent<Rigidbody>()->AddForce({2, 0, 1}, ForceMode::Impulse);
  for (int i = 0; i < 200; ++i) {
    app.Step(1, kStep);
    // Both ends of the joint are turned into world space from each limb's own transform. The gap
    // between them is the error the joint lets through.
    Vector3 top = lower.GetTransform().TransformPoint({0, 0.5f, 0});
    Vector3 bottom = upper.GetTransform().TransformPoint({0, -0.5f, 0});
    ASSERT_LT(Vector3::Distance(top, bottom), 0.05f) << "step " << i;
  }
  EXPECT_LT(upper.GetTransform().Position().y, 1);  // it collapsed onto the floor
  ASSERT_NE(lower.GetComponent<engine::CharacterJoint>()->Constraint(), nullptr);
  // The joint goes with its connected body.
  engine::Destroy(upper);
  app.Step(1, kStep);
  EXPECT_EQ(lower.GetComponent<engine::CharacterJoint>()->Constraint(), nullptr);
  // Further steps must not build the joint again while its connected body is gone.
  app.Step(5, kStep);
  EXPECT_EQ(lower.GetComponent<engine::CharacterJoint>()->Constraint(), nullptr);
}

TEST(Physics3D, AWorldGoesWithItsSceneAndANewSceneStartsEmpty) {
  test_support::TestApp app;
  std::vector<engine::SceneEntry> list = {{"A",
                                           [](engine::Scene& s) {
                                             Ball(s, "Ball", {0, 0, 0});
                                           }},
                                          {"B", [](engine::Scene& s) { s.CreateObject("Nothing"); }}};
  app.Load(list, 0);
  app.Step(1, kStep);
  auto& system = engine::Physics3DSystem::Current();
  ASSERT_NE(system.FindWorld(app.Scene()), nullptr);
  // The new scene is in place after the step that follows, which is why the name is checked only
  // then.
  app.App().GetScenes().LoadScene(1);
  app.Step(1, kStep);
  EXPECT_EQ(app.Scene().Name(), "B");
  // Asked before DynamicsWorld, and the order matters: this lookup returns null for a scene
  // without a world, while the call below returns a world for the same scene, an empty one.
  EXPECT_EQ(system.FindWorld(app.Scene()), nullptr);
  EXPECT_EQ(system.DynamicsWorld(app.Scene()).getNumCollisionObjects(), 0);
}

TEST(Physics3DSettings, TheProjectSettingsGiveGravityAndIgnoredLayerPairs) {
  auto settings = engine::Physics3DSettings::Parse(R"({"gravity": [0, -3, 1], "ignoredLayerPairs": [[8, 9], [4, 4]]})",
                                                   "settings/physics3d.json");
  // Tolerance 0: the numbers must come through parsing unchanged.
  ExpectNear(settings.gravity, {0, -3, 1}, 0);
  EXPECT_FALSE(settings.layers.Collides(8, 9));
  EXPECT_FALSE(settings.layers.Collides(9, 8));
  EXPECT_FALSE(settings.layers.Collides(4, 4));
  // Ignoring 8 with 9 must leave 8 with itself alone.
  EXPECT_TRUE(settings.layers.Collides(8, 8));
  EXPECT_TRUE(settings.layers.Collides(0, 31));
  // An empty object is valid and gives the default layer matrix, so each setting may be left out.
  EXPECT_EQ(engine::Physics3DSettings::Parse("{}", "f").layers, engine::LayerCollisionMatrix());
}

TEST(Physics3DSettings, BrokenSettingsNameTheFileAndTheField) {
  struct Case {
    const char* text;
    // Compared as a whole, so a change of wording must be made here too. Quoted values are printed
    // without spaces: the list from 0 to 20 has 32 digits, 20 commas and 2 brackets, which makes
    // the 54 characters named in its message.
    const char* message;
  } cases[] = {
      {"[1]", "f: (file): (json): expected an object, got [1]"},
      {"{", "f: (file): (json): not valid JSON"},
      {R"({"gravity": [0, 1]})", "f: (file): gravity: expected an array of 3 numbers, got [0,1]"},
      {R"({"ignoredLayerPairs": [[8, 9], [8]]})",
       "f: (file): ignoredLayerPairs[1]: expected a pair of layers, got [8]"},
      {R"({"ignoredLayerPairs": [[8, 32]]})",
       "f: (file): ignoredLayerPairs[0][1]: expected a layer from 0 to 31, got 32"},
      {R"({"ignoredLayerPairs": [[-1, 2]]})",
       "f: (file): ignoredLayerPairs[0][0]: expected a layer from 0 to 31, got -1"},
      {R"({"layers": 1})", "f: (file): layers: unknown setting; known are gravity, ignoredLayerPairs"},
      // Finite as a double, infinite as the float the world takes.
      {R"({"gravity": [0, 1e39, 0]})", "f: (file): gravity[1]: 1e+39 is out of range"},
      {R"({"gravity": [-1e39, 0, 0]})", "f: (file): gravity[0]: -1e+39 is out of range"},
      // A long value is quoted by its start; a deep one is refused before anything walks it.
      {R"({"gravity": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20]})",
       "f: (file): gravity: expected an array of 3 numbers, got [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,1... (54 "
       "characters)"},
      {R"({"gravity": [[[[[[[[[[0]]]]]]]]]]})", "f: (file): (json): nests deeper than 8 levels"},
  };
  for (const Case& c : cases) {
    try {
      engine::Physics3DSettings::Parse(c.text, "f");
      // Reached when Parse accepts the text, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(Physics3DSettings, TheShippedSettingsFileReads) {
  test_support::TestApp app;
  EXPECT_NO_THROW(engine::Physics3DSettings::Read(app.App().AssetsDir()));
  // This is the same gravity that holds when a settings file is broken, so it does not prove by
  // itself that the file was read. The checks for no exception and no logged error do that.
  ExpectNear(engine::Physics3DSystem::Current().Gravity(), {0, -9.81f, 0}, 1e-6f);
  EXPECT_EQ(app.Log().ErrorCount(), 0);
}

TEST(Physics3DSettings, ABrokenSettingsFileIsLoggedOnceAndTheDefaultsHold) {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "physics3d-settings-test";
  std::filesystem::create_directories(root / "settings");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the app starts and reads it.
  std::ofstream(root / "settings" / "physics3d.json") << R"({"gravity": "down"})";
  engine::AppOptions options = test_support::QuietOptions();
  options.assetsDir = root;
  {
    // The app lives in an inner block so that it is destroyed before its assets folder is deleted
    // below.
    test_support::TestApp app(options);
    app.Load([](engine::Scene& s) { Ball(s, "Ball", {0, 1, 0}); });
    app.Step(3, kStep);
    EXPECT_TRUE(
        app.Log().Contains(engine::LogLevel::Error,
                           "settings/physics3d.json: (file): gravity: expected an array of 3 numbers, got \"down\""));
    // Three steps have run by now, so a message repeated in each step would raise the count above
    // 1.
    EXPECT_EQ(app.Log().ErrorCount(), 1);
    ExpectNear(engine::Physics::Gravity(), {0, -9.81f, 0}, 1e-6f);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
