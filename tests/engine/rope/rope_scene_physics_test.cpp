// The rope's seams with the rest of the engine: it collides with the
// colliders of its scene's 3D physics world without being handed the world
// (and is pushed by one moved by code as by any other),
// a follower keeps a node (and a trigger on it) on a particle, and the tube
// goes into the frame's draw list lit, wound as the generated meshes are.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/math/matrix4x4.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_source.h"
#include "engine/render/primitive_mesh.h"
#include "engine/rope/rope_particle_follower.h"
#include "engine/rope/rope_tube.h"
#include "tests/engine/rope/rope_fixture.h"

namespace {

using engine::Vector3;
using rope_test::Position;

// Takes full edge lengths, unlike BulletWorld's Box with its half extents: a height of 1 centred
// at y = -0.5 puts the top face at y = 0.
engine::GameObject& Box(engine::Scene& s, const char* name, Vector3 at, Vector3 size) {
  auto& go = s.CreateObject(name);
  go.GetTransform().SetPosition(at);
  go.AddComponent<engine::BoxCollider>().Size = size;
  return go;
}

// Sets the count after adding the component without switching the node off, so it is meant for the
// load callback; during play the rope would join before the count was set. Spacing, radius and
// direction stay at the component's defaults.
engine::RopeActor& AddRope(engine::Scene& s, Vector3 at, int count = 10) {
  auto& solver = s.CreateObject("Solver");
  solver.AddComponent<engine::RopeSolver>();
  auto& go = s.CreateObject("Rope", &solver.GetTransform());
  go.GetTransform().SetPosition(at);
  auto& rope = go.AddComponent<engine::RopeActor>();
  rope.ParticleCount = count;
  return rope;
}

TEST(RopeScenePhysics, ARopeRestsOnTheScenesBoxColliderWithoutBeingGivenTheWorld) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Box(s, "Box", {0, -0.5f, 0}, {4, 1, 4});
    AddRope(s, {-0.5f, 0.3f, 0});
  });
  app.StepSeconds(2.0f);
  const auto& rope = rope_test::Rope(app, "Rope");
  // The box's top is at y = 0, so a resting particle's centre is one radius above it.
  for (int i = 0; i < rope.ActiveParticleCount(); ++i) EXPECT_NEAR(Position(rope, i).y, rope.Radius, 0.01f) << i;
  EXPECT_NE(rope.Solver()->CollisionWorld(), nullptr);
  // The whole rope lies on the box, and each particle is to have exactly one contact with it.
  EXPECT_EQ(rope.Solver()->Contacts().size(), static_cast<std::size_t>(rope.ActiveParticleCount()));
}

TEST(RopeScenePhysics, AColliderMadeDuringPlayIsMetInTheVeryNextStep) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) { AddRope(s, {0, 0.05f, 0}, 4); }, "Play");
  auto& rope = rope_test::Rope(app, "Rope");
  // Without gravity the rope stays at y = 0.05. The contacts can then come only from the floor
  // made between the two steps, not from the rope falling onto something.
  rope.Solver()->Gravity = {0, 0, 0};
  app.Step();
  EXPECT_TRUE(rope.Solver()->Contacts().empty());
  Box(app.Scene(), "Floor", {0, -0.5f, 0}, {4, 1, 4});
  app.Step();
  EXPECT_EQ(rope.Solver()->Contacts().size(), 4u);
}

TEST(RopeScenePhysics, ASceneColliderMovedByCodeItsThicknessAStepPushesTheRopeAheadOfIt) {
  // A plate 0.2 m thick, its node moved 0.2 m after every step, through a
  // rope lying across its way on the floor: no particle is ever found
  // behind its front face, less the 5 mm a substep's travel may leave.
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Box(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    Box(s, "Plate", {-1, 0.31f, 0}, {0.2f, 0.6f, 2});
    auto& rope = AddRope(s, {0, 0.05f, -0.45f});
    rope.Direction = {0, 0, 1};
  });
  auto& rope = rope_test::Rope(app, "Rope");
  engine::Transform& plate = app.Scene().Find("Plate")->GetTransform();
  float worst = 1e9f;
  rope.Solver()->OnStepEnd.Subscribe([&](engine::RopeSolver*, float) {
    const float face = plate.Position().x + 0.1f;
    for (int i = 0; i < rope.ActiveParticleCount(); ++i)
      worst = std::min(worst, Position(rope, i).x - rope.Radius - face);
    plate.SetPosition(plate.Position() + Vector3(0.2f, 0, 0));
  });
  app.StepSeconds(0.4f);
  EXPECT_GT(plate.Position().x, 1.0f);
  EXPECT_GT(worst, -0.005f);
}

TEST(RopeScenePhysics, AGivenWorldHoldsOverTheScenesUntilTheSolverGoesBack) {
  test_support::TestApp app;
  rope_test::BulletWorld empty;
  app.Load([](engine::Scene& s) {
    Box(s, "Box", {0, -0.5f, 0}, {4, 1, 4});
    AddRope(s, {-0.5f, 0.3f, 0});
  });
  auto& rope = rope_test::Rope(app, "Rope");
  rope.Solver()->SetCollisionWorld(&empty.World);
  // At 9.81 a free fall of half a second covers about 1.2 units, from 0.3 to about -0.9. A rope
  // stopped by the scene's box would still be above 0.
  app.StepSeconds(0.5f);
  EXPECT_LT(Position(rope, 0).y, -0.5f);  // fell through: the given world is empty
  rope.Solver()->UseSceneWorld();
  app.Step();
  EXPECT_NE(rope.Solver()->CollisionWorld(), &empty.World);
}

// The two followers find their rope in different ways: the head is given a pointer and has no
// parent, while the tail is given none and sits under the rope's node.
TEST(RopeParticleFollower, KeepsItsNodeAndATriggerOnItOnTheParticleItFollows) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    Box(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& rope = AddRope(s, {0, 0.5f, 0}, 8);
    auto& head = s.CreateObject("Head");
    auto& follower = head.AddComponent<engine::RopeParticleFollower>();
    follower.Rope = &rope;
    follower.Particle = 0;
    auto& trigger = head.AddComponent<engine::SphereCollider>();
    trigger.IsTrigger = true;
    trigger.Radius = 0.1f;
    auto& tail = s.CreateObject("Tail", &rope.GetTransform());  // finds the rope above it
    tail.AddComponent<engine::RopeParticleFollower>().Particle = 7;
  });
  const auto& rope = rope_test::Rope(app, "Rope");
  engine::GameObject& head = *app.Scene().Find("Head");
  engine::GameObject& tail = *app.Scene().Find("Tail");
  EXPECT_EQ(head.GetTransform().Position(), Position(rope, 0));  // placed when it starts
  std::vector<std::string> entered;
  head.GetComponent<engine::SphereCollider>()->TriggerEnter().Subscribe(
      [&](engine::Collider* const& c) { entered.push_back(c->GetGameObject().Name()); });
  for (int frame = 0; frame < 60; ++frame) {
    app.Step();
    // Checked after every step with exact equality, so a follower that lagged one step behind a
    // moving particle would fail.
    EXPECT_EQ(head.GetTransform().Position(), Position(rope, 0));
    // Under the rope's node, so its world position comes through the parent's transform.
    EXPECT_LT(Vector3::Distance(tail.GetTransform().Position(), Position(rope, 7)), 1e-5f);
  }
  // The rope fell onto the floor; the head's trigger, riding on particle 0, met it.
  EXPECT_NE(std::find(entered.begin(), entered.end(), "Floor"), entered.end());
}

TEST(RopeParticleFollower, AParticlePastTheRopesEndIsReportedOnceAndTheNodeStays) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    auto& rope = AddRope(s, {0, 1, 0}, 4);
    auto& go = s.CreateObject("Lost");
    go.GetTransform().SetPosition({5, 5, 5});
    auto& f = go.AddComponent<engine::RopeParticleFollower>();
    f.Rope = &rope;
    // Four particles have indices 0 to 3, so 4 is the first one past the end.
    f.Particle = 4;
  });
  // Ten steps give the follower ten chances to repeat its error, yet the count below must be 1.
  app.Step(10);
  EXPECT_EQ(app.Scene().Find("Lost")->GetTransform().Position(), (Vector3{5, 5, 5}));
  int errors = 0;
  for (const auto& line : app.Log().Captured())
    if (line.text.find("particle: 4 is not a particle of the rope") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

// Which way a triangle faces, against the normals of its corners: +1 out, -1 in.
template <class PositionOf, class NormalOf>
int Facing(std::span<const std::uint32_t> idx, PositionOf p, NormalOf n) {
  // Counts the triangles facing each way and answers only if they all agree; a mixture, or no
  // usable triangle at all, gives 0. The indices must come in whole triples.
  int out = 0, in = 0;
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    const Vector3 face = Vector3::Cross(p(idx[t + 1]) - p(idx[t]), p(idx[t + 2]) - p(idx[t]));
    // The cross product is twice the triangle's area long, so this skips slivers below about 5e-8
    // square units, whose direction would be mere rounding noise.
    if (face.SqrMagnitude() < 1e-14f) continue;
    (Vector3::Dot(face, n(idx[t]) + n(idx[t + 1]) + n(idx[t + 2])) > 0 ? out : in)++;
  }
  return out > 0 && in == 0 ? 1 : in > 0 && out == 0 ? -1 : 0;
}

TEST(RopeTubeDrawing, GoesIntoTheDrawListLitInWorldSpaceWoundAsTheGeneratedMeshes) {
  test_support::TestApp app;
  app.Load([](engine::Scene& s) {
    auto& rope = AddRope(s, {1, 2, 3}, 6);
    rope.GetTransform().SetLocalScale({3, 3, 3});  // the particles are in world space whatever the node
    rope.GetGameObject().AddComponent<engine::RopeTube>();
  });
  auto& tube = *app.Scene().Find("Rope")->GetComponent<engine::RopeTube>();
  // No step has run since the load, so the tube's arrays are filled by hand before they are drawn
  // and compared.
  tube.Rebuild();

  engine::DrawList list;
  list.BeginPass({});
  engine::DrawContext context{list, nullptr, {0, 0, -10}, {0, 0, 1}};
  static_cast<engine::DrawSource&>(tube).Collect(context);
  // The batches and vertices are read only after the pass has been begun, filled and finished, in
  // that order.
  list.Finish();
  ASSERT_EQ(list.Batches().size(), 1u);
  EXPECT_TRUE(list.Batches()[0].lit);
  EXPECT_EQ(list.Batches()[0].indexCount, tube.Indices().size());
  // Must match before the loop, which indexes both arrays with one counter.
  ASSERT_EQ(list.LitVertices().size(), tube.Positions().size());
  for (std::size_t i = 0; i < tube.Positions().size(); ++i) {
    // Exact equality shows that the node's scale of 3 was not applied to the positions.
    EXPECT_EQ(list.LitVertices()[i].position, tube.Positions()[i]);
    // A dot product near 1 asks for the same direction and leaves room for small rounding
    // differences.
    EXPECT_NEAR(Vector3::Dot(list.LitVertices()[i].normal, tube.Normals()[i]), 1, 1e-4f);
  }

  // The generated sphere serves as the yardstick, so the test compares two windings and does not
  // fix which one is right.
  engine::Mesh sphere;
  engine::primitive_mesh::Sphere(sphere);
  const int sphereFacing = Facing(
      sphere.DrawIndices(), [&](std::uint32_t i) { return sphere.DrawVertices()[i].position; },
      [&](std::uint32_t i) { return sphere.Normals()[i]; });
  const int tubeFacing = Facing(
      tube.Indices(), [&](std::uint32_t i) { return tube.Positions()[i]; },
      [&](std::uint32_t i) { return tube.Normals()[i]; });
  // Needed for the next check to mean anything: if both meshes were wound inconsistently, both
  // answers would be 0 and would match.
  EXPECT_NE(sphereFacing, 0);
  EXPECT_EQ(tubeFacing, sphereFacing);
}

}  // namespace
