// The rope solver's physics: ropes keep their length, come to rest on
// colliders, lose (never gain) energy, do not pass through each other, are
// pushed by moving colliders, slide with friction, and keep the velocities
// game code writes between steps.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/rope/rope_fixture.h"

namespace {

using engine::Vector3;
using engine::Vector4;
using rope_test::BulletWorld;
using rope_test::LoadRopes;
using rope_test::Position;
using rope_test::Rope;
using rope_test::RopeSetup;

constexpr float kStep = 0.02f;

TEST(RopeSolver, ARopeHangingFromAFixedParticleKeepsItsLengthWithinOnePercent) {
  test_support::TestApp app;
  RopeSetup setup;
  setup.count = 20;
  setup.at = {0, 5, 0};
  setup.pins = {0};
  LoadRopes(app, {setup});
  const auto& rope = Rope(app, "Rope");
  const float rest = setup.spacing * static_cast<float>(setup.count - 1);
  app.StepSeconds(10);
  EXPECT_NEAR(rope_test::Length(rope), rest, 0.01f * rest);
  EXPECT_EQ(Position(rope, 0), Vector3(0, 5, 0)) << "the pin holds";
}

TEST(RopeSolver, ARopeDroppedOntoABoxComesToRestAndReportsCloseContactsFacingUp) {
  test_support::TestApp app;
  BulletWorld bullet;
  bullet.Box({2, 0.5f, 2}, {0, 0, 0});  // top face at y = 0.5
  RopeSetup setup;
  setup.at = {-0.45f, 1.5f, 0};
  auto& solver = LoadRopes(app, {setup}, &bullet.World);
  app.StepSeconds(3);
  // At rest and staying there: no step of the next second stirs it.
  float restless = 0;
  solver.OnCollision.Subscribe([&](engine::RopeSolver* s, const std::vector<engine::RopeContact>&) {
    restless = std::max(restless, rope_test::KineticEnergy(*s));
  });
  app.StepSeconds(1);
  EXPECT_LT(restless, 1e-6f);
  const auto& rope = Rope(app, "Rope");
  for (int i = 0; i < setup.count; ++i) EXPECT_NEAR(Position(rope, i).y, 0.5f + setup.radius, 1e-3f) << i;

  std::vector<int> touching(setup.count, 0);
  for (const engine::RopeContact& c : solver.Contacts()) {
    if (c.Distance >= 0.005f) continue;
    const int slot = solver.Simplices()[c.BodyA];
    ASSERT_EQ(solver.ParticleToActor()[slot].Actor, &rope);
    ++touching[solver.ParticleToActor()[slot].IndexInActor];
    const float degrees = std::acos(std::min(1.0f, c.Normal.y)) * 180 / 3.14159265f;
    EXPECT_LT(degrees, 1.0f);
    EXPECT_NEAR(c.Normal.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(c.Point.y, 0.5f, 1e-3f);
    EXPECT_NE(c.Collider, nullptr);
  }
  for (int i = 0; i < setup.count; ++i) EXPECT_GE(touching[i], 1) << "particle " << i << " has no close contact";
}

TEST(RopeSolver, EnergyNeverGrowsInAClosedSystem) {
  // A pinned rope swinging under gravity, and two free ropes thrown at each
  // other in empty space: nothing adds energy, so no step may end with more.
  struct Case {
    const char* name;
    std::vector<RopeSetup> ropes;
    Vector3 gravity;
    Vector3 throwSpeed;
  };
  RopeSetup pendulum;
  pendulum.count = 15;
  pendulum.pins = {0};
  pendulum.bending = true;
  RopeSetup left, right;
  left.name = "Left";
  left.direction = {0, 0, 1};
  left.at = {-1, 0, -0.5f};
  right.name = "Right";
  right.direction = {0, 0, 1};
  right.at = {1, 0.02f, -0.45f};
  const Case cases[] = {
      {"swinging pendulum", {pendulum}, {0, -9.81f, 0}, {}},
      {"ropes thrown together", {left, right}, {}, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TestApp app;
    auto& solver = LoadRopes(app, c.ropes, nullptr, c.gravity);
    if (c.throwSpeed.SqrMagnitude() > 0) {
      const auto velocities = solver.Velocities();
      for (int i : Rope(app, "Left").SolverIndices()) velocities[i] = {c.throwSpeed.x, 0, 0, 0};
      for (int i : Rope(app, "Right").SolverIndices()) velocities[i] = {-c.throwSpeed.x, 0, 0, 0};
    }
    double start = rope_test::MechanicalEnergy(solver);
    double worst = 0;
    bool met = false;
    solver.OnParticleCollision.Subscribe(
        [&](engine::RopeSolver*, const std::vector<engine::RopeContact>& contacts) { met = met || !contacts.empty(); });
    solver.OnCollision.Subscribe([&](engine::RopeSolver* s, const std::vector<engine::RopeContact>&) {
      worst = std::max(worst, rope_test::MechanicalEnergy(*s) - start);
    });
    app.StepSeconds(5);
    EXPECT_LE(worst, 1e-4 * std::max(1.0, std::abs(start)));
    if (c.throwSpeed.SqrMagnitude() > 0) {
      EXPECT_TRUE(met) << "the ropes never met";
    }
  }
}

TEST(RopeSolver, TwoRopesDroppedOntoEachOtherDoNotPassThrough) {
  test_support::TestApp app;
  BulletWorld bullet;
  bullet.Box({3, 0.5f, 3}, {0, -0.5f, 0});  // ground top at y = 0
  RopeSetup below, above;
  below.name = "Below";
  below.count = 21;
  below.at = {-1, 0.05f, 0};
  above.name = "Above";
  above.count = 21;
  above.direction = {0, 0, 1};
  above.at = {0, 1.0f, -1};
  auto& solver = LoadRopes(app, {below, above}, &bullet.World);
  bool met = false;
  float worstOverlap = 0;
  solver.OnParticleCollision.Subscribe([&](engine::RopeSolver* s, const std::vector<engine::RopeContact>& contacts) {
    for (const auto& c : contacts) {
      const auto& a = s->ParticleToActor()[s->Simplices()[c.BodyA]];
      const auto& b = s->ParticleToActor()[s->Simplices()[c.BodyB]];
      if (a.Actor == b.Actor) continue;
      met = true;
      worstOverlap = std::min(worstOverlap, c.Distance);
    }
  });
  app.StepSeconds(3);
  EXPECT_TRUE(met);
  EXPECT_GT(worstOverlap, -0.25f * below.radius);
  // The upper rope lies across the lower one, on top of it: at least in the
  // groove between two particles of touching spheres, sqrt(3) radii higher,
  // less what the rope's weight presses in.
  const auto& top = Rope(app, "Above");
  EXPECT_GT(Position(top, 10).y, 0.05f + 1.6f * above.radius);
  EXPECT_LT(std::abs(Position(top, 10).z), 0.1f);
}

TEST(RopeSolver, AMovingColliderPushesParticles) {
  // A plate slides along +x through a rope lying across its way: a plain
  // collision object with its velocity given, one only moved, and a
  // kinematic rigid body with its own velocity.
  enum class Pusher { WithVelocity, OnlyMoved, KinematicBody };
  for (const Pusher kind : {Pusher::WithVelocity, Pusher::OnlyMoved, Pusher::KinematicBody}) {
    SCOPED_TRACE(static_cast<int>(kind));
    test_support::TestApp app;
    BulletWorld bullet;
    bullet.Box({5, 0.5f, 5}, {0, -0.5f, 0}, 0.2f);
    btBoxShape plate({0.1f, 0.3f, 1});
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &plate));
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), {-1, 0.3f, 0}));
    btCollisionObject& pusher = kind == Pusher::KinematicBody ? body : bullet.Box({0.1f, 0.3f, 1}, {-1, 0.3f, 0});
    if (kind == Pusher::KinematicBody) bullet.World.addCollisionObject(&body);
    RopeSetup setup;
    setup.direction = {0, 0, 1};
    setup.at = {0, 0.05f, -0.45f};
    auto& solver = LoadRopes(app, {setup}, &bullet.World);
    const btVector3 speed(1, 0, 0);
    if (kind == Pusher::WithVelocity) pusher.setInterpolationLinearVelocity(speed);
    if (kind == Pusher::KinematicBody) body.setLinearVelocity(speed);
    solver.OnStepBegin.Subscribe([&](engine::RopeSolver*, float dt) {
      btTransform pose = pusher.getWorldTransform();
      pose.setOrigin(pose.getOrigin() + speed * dt);
      pusher.setWorldTransform(pose);
    });
    app.StepSeconds(2);  // the plate's front face goes from x = -0.9 to 1.1, by 0.02 a step
    const float face = pusher.getWorldTransform().getOrigin().x() + 0.1f;
    const auto& rope = Rope(app, "Rope");
    for (int i = 0; i < setup.count; ++i) {
      // Against the face; with the velocity known, up to the step the face is about to make.
      EXPECT_GT(Position(rope, i).x, face + setup.radius - 0.005f) << i;
      EXPECT_LT(Position(rope, i).x, face + setup.radius + 0.025f) << i << " flew off";
    }
    if (kind == Pusher::KinematicBody) bullet.World.removeCollisionObject(&body);
  }
}

TEST(RopeSolver, ATurningColliderCarriesAParticleAroundByFriction) {
  // A turntable at 1 rad/s; a particle resting on it one unit from the axis.
  test_support::TestApp app;
  BulletWorld bullet;
  btCollisionObject& table = bullet.Box({3, 0.5f, 3}, {0, -0.5f, 0}, 1.0f);
  const btVector3 spin(0, 1, 0);
  table.setInterpolationAngularVelocity(spin);
  RopeSetup setup;
  setup.count = 1;
  setup.at = {1, 0.05f, 0};
  auto& solver = LoadRopes(app, {setup}, &bullet.World);
  solver.OnStepBegin.Subscribe([&](engine::RopeSolver*, float dt) {
    btTransform pose = table.getWorldTransform();
    pose.setRotation(btQuaternion(spin, spin.length() * dt) * pose.getRotation());
    table.setWorldTransform(pose);
  });
  app.StepSeconds(1.5f);
  const Vector3 p = Position(Rope(app, "Rope"), 0);
  // Turned with the table (about +y, x goes towards -z), still one unit out.
  EXPECT_NEAR(std::atan2(-p.z, p.x), 1.5f, 0.1f);
  EXPECT_NEAR(std::hypot(p.x, p.z), 1, 0.05f);
}

TEST(RopeSolver, FrictionSlowsAParticleSlidingOnACollider) {
  struct Case {
    float friction;
    float expectedTravel;  // v^2 / (2 mu g) in 1 s, or the whole way without friction
  };
  const float v0 = 2;
  // The ground's friction is 1, so the rope's friction is the coefficient's square.
  for (const Case& c :
       {Case{0, v0 * 1.0f}, Case{0.25f, v0 * v0 / (2 * 0.5f * 9.81f)}, Case{1, v0 * v0 / (2 * 9.81f)}}) {
    SCOPED_TRACE(c.friction);
    test_support::TestApp app;
    BulletWorld bullet;
    bullet.Box({10, 0.5f, 10}, {0, -0.5f, 0}, 1.0f);
    RopeSetup setup;
    setup.count = 1;
    setup.at = {0, 0.05f, 0};
    auto& solver = LoadRopes(app, {setup}, &bullet.World);
    auto& rope = Rope(app, "Rope");
    rope.Friction = c.friction;
    // Friction is taken when the rope joins; join again with the new value.
    rope.SetEnabled(false);
    rope.SetEnabled(true);
    solver.Velocities()[rope.SolverIndices()[0]] = {v0, 0, 0, 0};
    app.StepSeconds(1);
    EXPECT_NEAR(Position(rope, 0).x, c.expectedTravel, 0.05f);
  }
}

TEST(RopeSolver, OnASlopeStaticFrictionHoldsARopeThatASmallerFrictionLetsSlide) {
  // A 20 degree ramp (tan 20 = 0.36): friction above that holds, below it lets go.
  struct Case {
    float friction;
    bool holds;
  };
  for (const Case& c : {Case{0.5f, true}, Case{0.4f, true}, Case{0.3f, false}, Case{0.2f, false}}) {
    SCOPED_TRACE(c.friction);
    test_support::TestApp app;
    BulletWorld bullet;
    const float angle = 20 * 3.14159265f / 180;
    btCollisionObject& ramp = bullet.Box({3, 0.5f, 3}, {0, 0, 0}, c.friction);
    ramp.setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), angle), {0, 0, 0}));
    // Along the ramp's slope, just above its top face.
    RopeSetup setup;
    setup.count = 5;
    setup.direction = {std::cos(angle), std::sin(angle), 0};
    setup.at = {-std::sin(angle) * 0.55f - 0.2f, std::cos(angle) * 0.55f - 0.2f * std::tan(angle), 0};
    auto& solver = LoadRopes(app, {setup}, &bullet.World);
    auto& rope = Rope(app, "Rope");
    rope.Friction = c.friction;  // the same on both sides: their mean is that friction
    rope.SetEnabled(false);
    rope.SetEnabled(true);
    app.StepSeconds(0.5f);
    const Vector3 settled = Position(rope, 0);
    app.StepSeconds(1);
    const float slid = Vector3::Distance(Position(rope, 0), settled);
    if (c.holds) {
      EXPECT_LT(slid, 1e-3f);
      EXPECT_LT(rope_test::KineticEnergy(solver), 1e-6f);
    } else {
      EXPECT_GT(slid, 0.5f);
    }
  }
}

TEST(RopeSolver, VelocitiesWrittenBetweenStepsAreKept) {
  test_support::TestApp app;
  RopeSetup setup;
  setup.count = 1;
  auto& solver = LoadRopes(app, {setup}, nullptr, {0, 0, 0});
  const int slot = Rope(app, "Rope").SolverIndices()[0];
  solver.Velocities()[slot] = {1, 2, 0, 7};
  solver.Step(kStep);
  EXPECT_NEAR(solver.Positions()[slot].x, 0.02f, 1e-6f);
  EXPECT_NEAR(solver.Positions()[slot].y, 0.04f, 1e-6f);
  EXPECT_NEAR(solver.Velocities()[slot].x, 1, 1e-5f);
  EXPECT_NEAR(solver.Velocities()[slot].y, 2, 1e-5f);
  EXPECT_EQ(solver.Velocities()[slot].w, 7) << "the fourth component is left alone";
}

TEST(RopeSolver, TriggersAndMaskedOutCollidersLetParticlesThrough) {
  struct Case {
    const char* name;
    bool trigger;
    int mask;
  };
  for (const Case& c : {Case{"trigger", true, -1}, Case{"masked out", false, 2}}) {
    SCOPED_TRACE(c.name);
    test_support::TestApp app;
    BulletWorld bullet;
    btCollisionObject& box = bullet.Box({2, 0.5f, 2}, {0, 0, 0});
    if (c.trigger) box.setCollisionFlags(box.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    RopeSetup setup;
    setup.count = 3;
    setup.at = {0, 1, 0};
    auto& solver = LoadRopes(app, {setup}, &bullet.World);
    solver.CollisionMask = c.mask;  // the box is in Bullet's default filter group 1
    app.StepSeconds(1);
    EXPECT_LT(Position(Rope(app, "Rope"), 0).y, -0.5f);
    EXPECT_TRUE(solver.Contacts().empty());
  }
}

TEST(RopeSolver, ParticlesOfOneRopeCollideBeyondTheirNeighbours) {
  test_support::TestApp app;
  RopeSetup setup;
  setup.count = 8;
  setup.spacing = 0.08f;  // neighbours overlap at rest: they never count as contacts
  auto& solver = LoadRopes(app, {setup}, nullptr, {0, 0, 0});
  auto& rope = Rope(app, "Rope");
  // Fold the rope so that particle 7 sits almost on particle 0.
  const auto positions = solver.Positions();
  for (int i = 4; i < 8; ++i) {
    const Vector4 mirror = positions[rope.SolverIndices()[7 - i]];
    positions[rope.SolverIndices()[i]] = {mirror.x, mirror.y + 0.06f, mirror.z, 0};
  }
  solver.Step(kStep);
  bool zeroAndSeven = false;
  for (const auto& c : solver.ParticleContacts()) {
    const int a = solver.ParticleToActor()[solver.Simplices()[c.BodyA]].IndexInActor;
    const int b = solver.ParticleToActor()[solver.Simplices()[c.BodyB]].IndexInActor;
    EXPECT_GT(std::abs(a - b), 1) << a << " and " << b << " are neighbours";
    if ((a == 0 && b == 7) || (a == 7 && b == 0)) zeroAndSeven = true;
    EXPECT_LT(c.Distance, solver.ContactOffset);
  }
  EXPECT_TRUE(zeroAndSeven);
  EXPECT_GT(Vector3::Distance(Position(rope, 0), Position(rope, 7)), 2 * setup.radius - 1e-3f);
}

TEST(RopeSolver, ABendingRopeStandsOutStraightFromItsPins) {
  // Held at two particles at one end, a stiff rope stays nearly level; a
  // rope without bending hangs down.
  float tipHeight[2];
  for (const bool bending : {false, true}) {
    test_support::TestApp app;
    RopeSetup setup;
    setup.count = 10;
    setup.pins = {0, 1};
    setup.bending = bending;
    setup.bendCompliance = 0;
    LoadRopes(app, {setup});
    app.StepSeconds(2);
    tipHeight[bending] = Position(Rope(app, "Rope"), 9).y;
  }
  EXPECT_LT(tipHeight[0], -0.5f);
  EXPECT_GT(tipHeight[1], -0.3f);
}

}  // namespace
