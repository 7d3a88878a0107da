/*
 * LoadRopes turns a list of RopeSetup values into a running solver with its ropes, calling AddRope
 * once per entry and then handing over a collision world, such as BulletWorld::World. Tests fetch
 * a rope again by object name with Rope and read it through the measuring functions. Those
 * functions go straight to the solver's shared arrays: the length and strain measures map a rope's
 * own particle index to a solver slot, while the energy sums walk the slots in Simplices and so
 * cover the whole solver.
 */
#pragma once
// Small fixtures for the rope tests: a Bullet collision world built by hand
// (the solver only needs btCollisionWorld), a scene with a solver and ropes,
// and measurements over the solver's arrays.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/rope/rope_actor.h"
#include "engine/rope/rope_solver.h"
#include "tests/support/test_app.h"

namespace rope_test {

using engine::Vector3;
using engine::Vector4;

// Owns the shapes and objects it adds, since Bullet keeps only raw pointers to them. Member order
// matters: World is built from the addresses of the three members before it, so they must be
// constructed earlier and destroyed later.
class BulletWorld {
 public:
  BulletWorld() = default;
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;
  // Runs before the members are destroyed, so World lets go of every object while it still exists;
  // the vectors, declared after World, are freed ahead of it.
  ~BulletWorld() {
    for (auto& o : _objects) World.removeCollisionObject(o.get());
  }

  // The pose is set before the object joins World, because joining computes its broadphase bounds
  // from that pose. The returned reference survives later calls: a growing vector moves the
  // unique_ptr, not the object.
  btCollisionObject& Add(std::unique_ptr<btCollisionShape> shape, btVector3 at, float friction = 0.5f) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(at);
    object->setWorldTransform(pose);
    object->setFriction(friction);
    World.addCollisionObject(object.get());
    _shapes.push_back(std::move(shape));
    _objects.push_back(std::move(object));
    return *_objects.back();
  }
  // Takes half extents and the centre: {5, 0.5, 5} at y = -0.5 gives a box one metre high whose
  // top is at y = 0.
  btCollisionObject& Box(btVector3 halfExtents, btVector3 at, float friction = 0.5f) {
    return Add(std::make_unique<btBoxShape>(halfExtents), at, friction);
  }

 private:
  btDefaultCollisionConfiguration _config;
  btCollisionDispatcher _dispatcher{&_config};
  btDbvtBroadphase _broadphase;

 public:
  btCollisionWorld World{&_dispatcher, &_broadphase, &_config};

 private:
  std::vector<std::unique_ptr<btCollisionShape>> _shapes;
  std::vector<std::unique_ptr<btCollisionObject>> _objects;
};

// The defaults give ten particles 0.1 apart along +x, a rope 0.9 long with nothing pinned.
struct RopeSetup {
  const char* name = "Rope";
  Vector3 at;
  Vector3 direction{1, 0, 0};
  int count = 10;
  float spacing = 0.1f;
  float radius = 0.05f;
  std::vector<int> pins;
  bool bending = false;
  float bendCompliance = 0.001f;
  float stretchCompliance = 0;
};

inline engine::RopeActor& AddRope(engine::GameObject& solverObject, const RopeSetup& setup) {
  auto& go = solverObject.GetScene().CreateObject(setup.name, &solverObject.GetTransform());
  go.GetTransform().SetPosition(setup.at);
  // Inactive while set up: during play a component joins as soon as it is added.
  go.SetActive(false);
  auto& rope = go.AddComponent<engine::RopeActor>();
  rope.ParticleCount = setup.count;
  rope.Spacing = setup.spacing;
  rope.Radius = setup.radius;
  rope.Direction = setup.direction;
  rope.PinnedParticles = setup.pins;
  rope.Bending = setup.bending;
  rope.BendCompliance = setup.bendCompliance;
  rope.StretchCompliance = setup.stretchCompliance;
  go.SetActive(true);
  return rope;
}

// Loads a scene holding one solver (on "Solver") and the given ropes, with
// the world's colliders; returns the solver.
inline engine::RopeSolver& LoadRopes(test_support::TestApp& app, std::vector<RopeSetup> ropes,
                                     btCollisionWorld* world = nullptr, Vector3 gravity = {0, -9.81f, 0}) {
  // Captured by value, so the lambda does not depend on this function's parameters.
  app.Load([ropes, gravity](engine::Scene& s) {
    auto& go = s.CreateObject("Solver");
    go.AddComponent<engine::RopeSolver>().Gravity = gravity;
    for (const auto& setup : ropes) AddRope(go, setup);
  });
  auto& solver = *app.Scene().Find("Solver")->GetComponent<engine::RopeSolver>();
  solver.SetCollisionWorld(world);
  return solver;
}

// The object must exist and carry a RopeActor, since both lookups are dereferenced unchecked;
// scenes with several ropes need distinct names.
inline engine::RopeActor& Rope(test_support::TestApp& app, const char* name) {
  return *app.Scene().Find(name)->GetComponent<engine::RopeActor>();
}

inline Vector3 Position(const engine::RopeActor& rope, int index) {
  const Vector4 p = rope.Solver()->Positions()[rope.SolverIndices()[index]];
  return {p.x, p.y, p.z};
}

// Sums the gaps between neighbours, so n particles give n - 1 links, and fewer than two give 0.
inline float Length(const engine::RopeActor& rope) {
  float total = 0;
  for (int i = 0; i + 1 < rope.ActiveParticleCount(); ++i)
    total += Vector3::Distance(Position(rope, i), Position(rope, i + 1));
  return total;
}

// The largest stretch (or squeeze) of any link, as a fraction of its rest length.
inline float WorstStrain(const engine::RopeActor& rope) {
  float worst = 0;
  for (int i = 0; i + 1 < rope.ActiveParticleCount(); ++i)
    worst = std::max(worst, std::abs(Vector3::Distance(Position(rope, i), Position(rope, i + 1)) - rope.Spacing));
  return worst / rope.Spacing;
}

// Mass is stored inverted, so dividing by w multiplies by mass: 0.1 kg is w = 10, and at 2 m/s
// adds 0.5 * 4 / 10 = 0.2 J. A pinned particle has w = 0 and is skipped to avoid dividing by zero.
inline float KineticEnergy(const engine::RopeSolver& solver) {
  float e = 0;
  for (int slot : solver.Simplices()) {
    const float w = solver.InvMasses()[slot];
    if (w == 0) continue;
    const Vector4 v = solver.Velocities()[slot];
    e += 0.5f * (v.x * v.x + v.y * v.y + v.z * v.z) / w;
  }
  return e;
}

// Kinetic plus potential energy in the solver's gravity.
inline double MechanicalEnergy(const engine::RopeSolver& solver) {
  double e = KineticEnergy(solver);
  for (int slot : solver.Simplices()) {
    const float w = solver.InvMasses()[slot];
    if (w == 0) continue;
    const Vector4 p = solver.Positions()[slot];
    // Potential energy is -m(g · p), zero at the world origin, so only differences between two
    // readings mean anything. With gravity -9.81 and w = 10, a particle at y = 1 adds 0.981 J.
    e -= static_cast<double>(Vector3::Dot(solver.Gravity, {p.x, p.y, p.z})) / w;
  }
  return e;
}

}  // namespace rope_test
