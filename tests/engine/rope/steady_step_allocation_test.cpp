// A steady rope step allocates nothing: two ropes on a box and touching each
// other, every event listened to, velocities written between steps, and the
// tube rebuilt after each frame. This program counts its heap allocations.
#include <gtest/gtest.h>

#include "engine/rope/rope_tube.h"
#include "tests/engine/rope/rope_fixture.h"
#include "engine/platform/allocation_counter/allocation_counter.h"

namespace {

TEST(RopeSteadyStep, AllocatesNothing) {
  test_support::TestApp app;
  rope_test::BulletWorld bullet;
  bullet.Box({3, 0.5f, 3}, {0, -0.5f, 0});
  rope_test::RopeSetup below, above;
  below.name = "Below";
  below.count = 30;
  below.at = {-1.5f, 0.05f, 0};
  below.bending = true;
  above.name = "Above";
  above.count = 30;
  above.direction = {0, 0, 1};
  above.at = {0, 0.5f, -1.5f};
  auto& solver = rope_test::LoadRopes(app, {below, above}, &bullet.World);
  app.Scene().Find("Below")->AddComponent<engine::RopeTube>();
  int contacts = 0;
  solver.OnStepBegin.Subscribe([&](engine::RopeSolver* s, float) {
    for (int slot : s->Simplices()) s->Velocities()[slot].x += 0.01f;
  });
  solver.OnCollision.Subscribe(
      [&](engine::RopeSolver*, const std::vector<engine::RopeContact>& c) { contacts += static_cast<int>(c.size()); });
  solver.OnParticleCollision.Subscribe(
      [&](engine::RopeSolver*, const std::vector<engine::RopeContact>& c) { contacts += static_cast<int>(c.size()); });
  app.StepSeconds(2);  // settled: every list at its working size
  const long before = engine::Allocations();
  app.Step(60);
  EXPECT_EQ(engine::Allocations() - before, 0);
  EXPECT_GT(contacts, 0);
  EXPECT_FALSE(solver.ParticleContacts().empty());
}

}  // namespace
