// Colliders that move: one moved by code, a kinematic body and a dynamic
// body are each swept from their pose of the last step to their new one,
// so that a plate travelling up to its own thickness in a step pushes every
// particle ahead of it and a plate carrying a particle carries it along by
// friction; and a rope thrown at a taut line does not squeeze through it.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/engine/rope/rope_fixture.h"

namespace {

using engine::Vector3;
using rope_test::LoadRopes;
using rope_test::Position;
using rope_test::Rope;
using rope_test::RopeSetup;

constexpr float kStep = 0.02f;  // the app's fixed step

enum class Mover { Code, Kinematic, Dynamic };

const char* Name(Mover m) {
  return m == Mover::Code ? "moved by code" : m == Mover::Kinematic ? "kinematic" : "dynamic";
}

// A Bullet world with a ground box and a box that moves at a constant
// velocity in the way `mover` says: set by code each step (a plain
// collision object that knows no velocity), a kinematic body given its
// velocity and moved by code, or a dynamic body moved by the world's own
// step without gravity.
class MovingBox {
 public:
  MovingBox(Mover mover, btVector3 halfExtents, btVector3 at, btVector3 velocity, float friction)
      : _mover(mover), _velocity(velocity), _shape(halfExtents) {
    World.setGravity({0, 0, 0});
    _ground.setCollisionShape(&_groundShape);
    _ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
    _ground.setFriction(1);
    World.addCollisionObject(&_ground);
    const btScalar mass = mover == Mover::Dynamic ? 1 : 0;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &_shape);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    info.m_friction = friction;
    _body = std::make_unique<btRigidBody>(info);
    _body->setWorldTransform(info.m_startWorldTransform);
    if (mover == Mover::Kinematic)
      _body->setCollisionFlags(_body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (mover == Mover::Code) {
      _plain.setCollisionShape(&_shape);
      _plain.setWorldTransform(info.m_startWorldTransform);
      _plain.setFriction(friction);
      World.addCollisionObject(&_plain);
    } else {
      _body->setActivationState(DISABLE_DEACTIVATION);
      _body->setLinearVelocity(velocity);
      World.addRigidBody(_body.get());
    }
  }
  MovingBox(const MovingBox&) = delete;
  MovingBox& operator=(const MovingBox&) = delete;
  ~MovingBox() {
    if (_mover == Mover::Code) World.removeCollisionObject(&_plain);
    else World.removeRigidBody(_body.get());
    World.removeCollisionObject(&_ground);
  }

  const btCollisionObject& Box() const { return _mover == Mover::Code ? _plain : *_body; }
  void Move(float dt) {
    if (_mover == Mover::Dynamic) {
      World.stepSimulation(dt, 0);
      return;
    }
    btCollisionObject& box = _mover == Mover::Code ? _plain : static_cast<btCollisionObject&>(*_body);
    btTransform pose = box.getWorldTransform();
    pose.setOrigin(pose.getOrigin() + _velocity * dt);
    box.setWorldTransform(pose);
  }

 private:
  Mover _mover;
  btVector3 _velocity;
  btDefaultCollisionConfiguration _config;
  btCollisionDispatcher _dispatcher{&_config};
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;

 public:
  btDiscreteDynamicsWorld World{&_dispatcher, &_broadphase, &_solver, &_config};

 private:
  btBoxShape _groundShape{{20, 0.5f, 20}};
  btCollisionObject _ground;
  btBoxShape _shape;
  btCollisionObject _plain;
  std::unique_ptr<btRigidBody> _body;
};

TEST(RopeMovingCollider, APlateTravellingUpToItsThicknessInAStepPushesEveryParticleAheadOfIt) {
  // A plate 0.2 m thick slides along +x over the ground through a rope
  // lying across its way. No particle may ever be found behind its front
  // face, less 5 mm: the depth a substep's travel can leave before the
  // contact undoes it.
  const float thickness = 0.2f;
  for (const Mover mover : {Mover::Code, Mover::Kinematic, Mover::Dynamic})
    for (const float perStep : {0.5f, 0.75f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << Name(mover) << ", " << perStep << " of its thickness a step");
      test_support::TestApp app;
      const btVector3 velocity(perStep * thickness / kStep, 0, 0);
      MovingBox plate(mover, {thickness / 2, 0.3f, 1}, {-1, 0.31f, 0}, velocity, 0.2f);
      RopeSetup setup;
      setup.direction = {0, 0, 1};
      setup.at = {0, 0.05f, -0.45f};
      auto& solver = LoadRopes(app, {setup}, &plate.World);
      const auto& rope = Rope(app, "Rope");
      solver.OnStepBegin.Subscribe([&](engine::RopeSolver*, float dt) { plate.Move(dt); });
      float worst = 1e9f;
      solver.OnStepEnd.Subscribe([&](engine::RopeSolver*, float) {
        const float face = plate.Box().getWorldTransform().getOrigin().x() + thickness / 2;
        for (int i = 0; i < setup.count; ++i) worst = std::min(worst, Position(rope, i).x - setup.radius - face);
      });
      app.StepSeconds(0.4f);
      EXPECT_GT(plate.Box().getWorldTransform().getOrigin().x(), 1.0f) << "the plate went past the rope's place";
      EXPECT_GT(worst, -0.005f);
    }
}

TEST(RopeMovingCollider, APlateMovingUnderAParticleCarriesItAlongByFriction) {
  // A particle resting on a plate that sets off at 1 m/s is dragged up to
  // the plate's speed (friction 1 reaches it in about 0.1 s) and then rides
  // with it; after a second its speed is the plate's within 1%.
  for (const Mover mover : {Mover::Code, Mover::Kinematic, Mover::Dynamic}) {
    SCOPED_TRACE(Name(mover));
    test_support::TestApp app;
    const btVector3 velocity(1, 0, 0);
    MovingBox plate(mover, {2, 0.1f, 2}, {0, 1, 0}, velocity, 1);
    RopeSetup setup;
    setup.count = 1;
    setup.at = {0, 1.1f + setup.radius, 0};
    auto& solver = LoadRopes(app, {setup}, &plate.World);
    auto& rope = Rope(app, "Rope");
    rope.Friction = 1;
    rope.SetEnabled(false);
    rope.SetEnabled(true);
    solver.OnStepBegin.Subscribe([&](engine::RopeSolver*, float dt) { plate.Move(dt); });
    app.StepSeconds(1);
    EXPECT_NEAR(solver.Velocities()[rope.SolverIndices()[0]].x, 1, 0.01f);
    EXPECT_NEAR(Position(rope, 0).y, 1.1f + setup.radius, 1e-3f) << "on the plate";
  }
}

TEST(RopeMovingCollider, ARopeThrownAtATautLineAtTwentyMetresASecondDoesNotGoThrough) {
  // A line pinned at both ends with its rest length between the pins, and
  // ropes of several lengths thrown square at it. Every thrown particle
  // stays on its own side (behind the line's axis by a particle's radius
  // less what the line bows out), and no link of the line stretches by more
  // than 5%, the swinging rope's allowance.
  for (const int count : {5, 10, 20})
    for (const bool bending : {false, true}) {
      SCOPED_TRACE(testing::Message() << count << " thrown particles, bending " << bending);
      test_support::TestApp app;
      RopeSetup line, thrown;
      line.name = "Line";
      line.count = 21;
      line.at = {-1, 0, 0};
      line.pins = {0, 20};
      thrown.name = "Thrown";
      thrown.count = count;
      thrown.bending = bending;
      thrown.at = {-0.5f * thrown.spacing * static_cast<float>(count - 1), 0, -0.5f};
      auto& solver = LoadRopes(app, {line, thrown}, nullptr, {0, 0, 0});
      for (int i : Rope(app, "Thrown").SolverIndices()) solver.Velocities()[i] = {0, 0, 20, 0};
      const auto& l = Rope(app, "Line");
      const auto& t = Rope(app, "Thrown");
      float furthest = -1e9f, stretch = 0;
      solver.OnStepEnd.Subscribe([&](engine::RopeSolver*, float) {
        for (int i = 0; i < count; ++i) furthest = std::max(furthest, Position(t, i).z);
        stretch = std::max(stretch, rope_test::WorstStrain(l));
      });
      app.StepSeconds(0.5f);
      float bow = 0;
      for (int i = 0; i < line.count; ++i) bow = std::max(bow, Position(l, i).z);
      EXPECT_LT(furthest, bow) << "a thrown particle got past the line";
      EXPECT_LT(stretch, 0.05f);
    }
}

}  // namespace
