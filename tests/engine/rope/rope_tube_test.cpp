// The rope's tube: rings along a smooth centre line, a ball for the head at
// particle 0, a rounded tail, every triangle facing out, and buffers that
// keep their storage from one build to the next.
#include "engine/rope/rope_tube.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/rope/rope_fixture.h"

namespace {

using engine::Vector3;

engine::RopeTube& Tube(test_support::TestApp& app) {
  app.Load([](engine::Scene& s) { s.CreateObject("Tube").AddComponent<engine::RopeTube>(); });
  return *app.Scene().Find("Tube")->GetComponent<engine::RopeTube>();
}

void ExpectFacingOut(const engine::RopeTube& tube) {
  const auto p = tube.Positions();
  const auto n = tube.Normals();
  const auto idx = tube.Indices();
  ASSERT_EQ(p.size(), n.size());
  ASSERT_EQ(idx.size() % 3, 0u);
  for (const Vector3& normal : n) EXPECT_NEAR(normal.Magnitude(), 1, 1e-4f);
  int faces = 0;
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    ASSERT_LT(idx[t], p.size());
    ASSERT_LT(idx[t + 1], p.size());
    ASSERT_LT(idx[t + 2], p.size());
    const Vector3 face = Vector3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
    if (face.SqrMagnitude() < 1e-14f) continue;  // the rings of a pole meet in a point
    const Vector3 out = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
    EXPECT_GT(Vector3::Dot(face, out), 0) << "triangle " << t / 3 << " faces in";
    ++faces;
  }
  EXPECT_GT(faces, 0);
}

TEST(RopeTube, WrapsTheParticlesInATubeWithAHeadAtParticleZero) {
  test_support::TestApp app;
  auto& tube = Tube(app);
  tube.Sides = 6;
  tube.Smoothing = 2;
  tube.HeadScale = 2;
  const std::vector<Vector3> centres = {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0.05f, 0}, {0.3f, 0.05f, 0.05f}};
  const float radius = 0.02f;
  tube.Build(centres, radius);
  ExpectFacingOut(tube);

  // The head reaches a head radius in front of particle 0, the tail a body radius past the last.
  float front = 0, back = -1;
  for (const Vector3& p : tube.Positions()) {
    front = std::min(front, p.x);
    back = std::max(back, Vector3::Dot(p - centres.back(), Vector3(1, 0, 0.5f).Normalized()));
  }
  EXPECT_NEAR(front, -2 * radius, 0.01f * radius);
  EXPECT_NEAR(back, radius, 0.01f);
  // Every body vertex lies one radius from the smooth centre line: from the
  // particles, those of the rings through them.
  int onParticles = 0;
  for (const Vector3& p : tube.Positions())
    for (const Vector3& c : centres)
      if (std::abs(Vector3::Distance(p, c) - radius) < 1e-5f) ++onParticles;
  EXPECT_GE(onParticles, 4 * 6);
}

TEST(RopeTube, KeepsItsBuffersFromOneBuildToTheNext) {
  test_support::TestApp app;
  auto& tube = Tube(app);
  std::vector<Vector3> centres;
  for (int i = 0; i < 30; ++i) centres.push_back({0.1f * static_cast<float>(i), 0, 0});
  tube.Build(centres, 0.03f);
  const Vector3* positions = tube.Positions().data();
  const std::uint32_t* indices = tube.Indices().data();
  const std::size_t count = tube.Positions().size();
  for (auto& c : centres) c.y += 0.5f;
  tube.Build(centres, 0.03f);
  EXPECT_EQ(tube.Positions().data(), positions);
  EXPECT_EQ(tube.Indices().data(), indices);
  EXPECT_EQ(tube.Positions().size(), count);
  ExpectFacingOut(tube);
}

TEST(RopeTube, FollowsTheRopeOnItsObjectAndIsEmptyWithoutOne) {
  test_support::TestApp app;
  rope_test::RopeSetup setup;
  setup.count = 5;
  rope_test::LoadRopes(app, {setup});
  auto& go = *app.Scene().Find("Rope");
  auto& tube = go.AddComponent<engine::RopeTube>();
  app.Step(10);
  ASSERT_FALSE(tube.Positions().empty());
  ExpectFacingOut(tube);
  go.GetComponent<engine::RopeActor>()->SetEnabled(false);
  tube.Rebuild();
  EXPECT_TRUE(tube.Positions().empty());
  EXPECT_TRUE(tube.Indices().empty());
}

TEST(RopeTube, ASingleParticleIsJustAHead) {
  test_support::TestApp app;
  auto& tube = Tube(app);
  tube.Build(std::vector<Vector3>{{1, 2, 3}}, 0.1f);
  ExpectFacingOut(tube);
  for (const Vector3& p : tube.Positions()) EXPECT_LE(Vector3::Distance(p, {1, 2, 3}), 0.1f * 1.4f + 1e-5f);
}

}  // namespace
