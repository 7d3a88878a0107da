// The rope solver's tables and events: slots, simplices and owners as ropes
// come and go, the order of the step's events inside the fixed step, and
// the set-up errors of a rope.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/rope/rope_fixture.h"

namespace {

using rope_test::LoadRopes;
using rope_test::Rope;
using rope_test::RopeSetup;

// Every table agrees with every other: each rope's slots are owned by it at
// their rope index, the simplex table lists them rope after rope, and no slot
// is shared.
void ExpectConsistent(const engine::RopeSolver& solver) {
  // The index into the simplex table runs on across ropes instead of restarting, so the table has
  // to follow the order of Actors() exactly, with one entry for each active particle.
  std::set<int> seen;
  std::size_t simplex = 0;
  for (const engine::RopeActor* rope : solver.Actors()) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_EQ(rope->Solver(), &solver);
    for (int i = 0; i < rope->ActiveParticleCount(); ++i) {
      const int slot = rope->SolverIndices()[i];
      EXPECT_TRUE(seen.insert(slot).second) << "slot " << slot << " is shared";
      EXPECT_EQ(solver.ParticleToActor()[slot].Actor, rope);
      EXPECT_EQ(solver.ParticleToActor()[slot].IndexInActor, i);
      // The bound is asserted, not just expected, because the next line indexes the table and
      // would read past its end if it were too short.
      ASSERT_LT(simplex, solver.Simplices().size());
      EXPECT_EQ(solver.Simplices()[simplex++], slot);
    }
  }
  // Catches entries left behind by a rope that has gone: the loop above would pass with extra
  // simplices at the end of the table.
  EXPECT_EQ(simplex, solver.Simplices().size());
  // Slots may outnumber the particles in use, as after a rope is destroyed. Such a free slot must
  // have a null owner, or a lookup through it would reach a rope that no longer holds it.
  for (int slot = 0; slot < solver.SlotCount(); ++slot)
    if (!seen.count(slot)) {
      EXPECT_EQ(solver.ParticleToActor()[slot].Actor, nullptr) << slot;
    }
}

TEST(RopeTables, MapSlotsToRopesAndIndicesAfterASecondRopeIsAdded) {
  test_support::TestApp app;
  RopeSetup first;
  first.name = "First";
  first.count = 5;
  auto& solver = LoadRopes(app, {first});
  app.Step(3);
  ExpectConsistent(solver);
  EXPECT_EQ(Rope(app, "First").ActiveParticleCount(), 5);

  // A second rope, added during play.
  RopeSetup second;
  second.name = "Second";
  second.count = 3;
  second.at = {0, 2, 0};
  auto& secondRope = rope_test::AddRope(*app.Scene().Find("Solver"), second);
  app.Step(3);
  EXPECT_EQ(solver.Actors().size(), 2u);
  // One simplex per particle: 5 of the first rope and 3 of the second make 8.
  EXPECT_EQ(solver.Simplices().size(), 8u);
  EXPECT_EQ(secondRope.ActiveParticleCount(), 3);
  ExpectConsistent(solver);
  // Its particles started where its object stands.
  EXPECT_NEAR(rope_test::Position(secondRope, 0).y, 2, 0.1f);

  // The first rope goes; a third takes its slots, lowest first.
  const std::vector<int> freed(Rope(app, "First").SolverIndices().begin(), Rope(app, "First").SolverIndices().end());
  // The slot list was copied into a vector of its own before this, since the rope's indices cannot
  // be read once the rope is gone.
  engine::Destroy(*app.Scene().Find("First"));
  app.Step();
  EXPECT_EQ(solver.Simplices().size(), 3u);
  ExpectConsistent(solver);
  RopeSetup third;
  third.name = "Third";
  third.count = 7;
  auto& thirdRope = rope_test::AddRope(*app.Scene().Find("Solver"), third);
  app.Step();
  ExpectConsistent(solver);
  // Compared index by index, so the third rope must take the freed slots in the same order in
  // which the first rope held them, not merely the same set.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(thirdRope.SolverIndices()[i], freed[i]);
  // The second rope holds 3 slots and the third needs 7. Five of those are reused and two are new,
  // which gives 10; without reuse the count would be 15.
  EXPECT_EQ(solver.SlotCount(), 10);
}

TEST(RopeTables, ARopeDisabledLeavesItsSolverAndEnabledJoinsAgain) {
  test_support::TestApp app;
  auto& solver = LoadRopes(app, {RopeSetup{}});
  auto& rope = Rope(app, "Rope");
  // No step runs between either switch and the checks after it, so leaving and joining the tables
  // must be complete when SetEnabled returns.
  rope.SetEnabled(false);
  EXPECT_EQ(rope.Solver(), nullptr);
  EXPECT_EQ(rope.ActiveParticleCount(), 0);
  EXPECT_TRUE(solver.Simplices().empty());
  rope.SetEnabled(true);
  EXPECT_EQ(rope.Solver(), &solver);
  ExpectConsistent(solver);
}

TEST(RopeTables, ASolverDestroyedFirstLeavesItsRopesInNoSolver) {
  test_support::TestApp app;
  LoadRopes(app, {RopeSetup{}});
  auto& rope = Rope(app, "Rope");
  // Only the solver component is destroyed, not the object that carries it. The rope therefore
  // lives on, and the reference taken above is still good for the checks after the step.
  engine::Destroy(*app.Scene().Find("Solver")->GetComponent<engine::RopeSolver>());
  app.Step();
  EXPECT_EQ(rope.Solver(), nullptr);
  EXPECT_EQ(rope.ActiveParticleCount(), 0);
}

TEST(RopeEvents, StepBeginsThenCollisionsInsideTheFixedStepWithTheStepTime) {
  test_support::TestApp app;
  rope_test::BulletWorld bullet;
  // The box lies just under the rope, which starts at y = 0.05, so that contacts are already there
  // in the first fixed step.
  bullet.Box({2, 0.5f, 2}, {0, -0.5f, 0});
  RopeSetup setup;
  setup.at = {0, 0.05f, 0};
  auto& solver = LoadRopes(app, {setup}, &bullet.World);
  std::vector<std::string> calls;
  solver.OnStepBegin.Subscribe([&](engine::RopeSolver* s, float dt) {
    EXPECT_EQ(s, &solver);
    calls.push_back("begin " + std::to_string(dt));
  });
  solver.OnCollision.Subscribe([&](engine::RopeSolver* s, const std::vector<engine::RopeContact>& contacts) {
    EXPECT_EQ(s, &solver);
    // Compares addresses: listeners get the solver's own contact list, not a copy of it.
    EXPECT_EQ(&contacts, &solver.Contacts());
    // An empty list is written down differently, so the comparison at the end also proves that
    // each step found contacts. The particle event is recorded whatever its list holds.
    calls.push_back(contacts.empty() ? "collision none" : "collision");
  });
  solver.OnParticleCollision.Subscribe(
      [&](engine::RopeSolver*, const std::vector<engine::RopeContact>&) { calls.push_back("particles"); });
  app.Step(1, 0.04f);  // two fixed steps
  // Made with the same to_string call as in the listener. It prints six decimals, here 0.020000,
  // so the two texts match without an exact float comparison.
  const std::string begin = "begin " + std::to_string(0.02f);
  // A frame of 0.04 s holds two steps of 0.02 s. The whole sequence must appear twice, with the
  // second begin after the first step's events; grouping the events by kind would fail.
  EXPECT_EQ(calls, (std::vector<std::string>{begin, "collision", "particles", begin, "collision", "particles"}));
}

TEST(RopeEvents, ARopeThatCannotSimulateIsRefusedWithTheFieldNamed) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(engine::RopeActor&);
  };
  const Case cases[] = {
      {"particleCount: must be at least 1", [](engine::RopeActor& r) { r.ParticleCount = 0; }},
      {"spacing: must be above 0", [](engine::RopeActor& r) { r.Spacing = 0; }},
      {"radius: must be above 0", [](engine::RopeActor& r) { r.Radius = -1; }},
      {"particleMass: must be above 0", [](engine::RopeActor& r) { r.ParticleMass = 0; }},
      {"pinnedParticles: 10 is not a particle of the rope", [](engine::RopeActor& r) { r.PinnedParticles = {10}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new app, so an error logged by an earlier case cannot satisfy the check of
    // a later one.
    test_support::TestApp app;
    auto& solver = LoadRopes(app, {RopeSetup{}});
    auto& rope = Rope(app, "Rope");
    // The rope loads with valid settings first. The field is spoiled while the rope is disabled,
    // so the refusal has to come from enabling it again.
    rope.SetEnabled(false);
    c.set(rope);
    rope.SetEnabled(true);
    EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, std::string("RopeActor on 'Rope': ") + c.what));
    EXPECT_EQ(rope.Solver(), nullptr);
    EXPECT_TRUE(solver.Simplices().empty());
    app.Step(2);  // the solver steps on without it
  }
}

TEST(RopeEvents, ARopeWithoutASolverAboveItSaysSo) {
  test_support::TestApp app;
  // The object is created directly in the scene with no solver on it, and the error must be in the
  // log once Load returns, before any step.
  app.Load([](engine::Scene& s) { s.CreateObject("Loose").AddComponent<engine::RopeActor>(); });
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "RopeActor on 'Loose': no RopeSolver on it or above it"));
}

}  // namespace
