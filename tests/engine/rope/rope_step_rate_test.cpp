// The same motion at every fixed step the app may run at (1/30, 1/60 and
// 1/144 s), near the world's origin and 100 m from it: a particle's fall,
// a rope's swing and a rope at rest agree within 1%. And the same inputs
// give the same particle positions to the bit, also after a reload.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/engine/rope/rope_fixture.h"

namespace {

using engine::Vector3;
using engine::Vector4;
using rope_test::LoadRopes;
using rope_test::Position;
using rope_test::Rope;
using rope_test::RopeSetup;

constexpr float kRates[] = {30, 60, 144};
constexpr float kAway[] = {1, 100};

// Steps the solver alone for `seconds` at `rate` steps a second.
void StepFor(engine::RopeSolver& solver, float rate, float seconds) {
  const int steps = static_cast<int>(seconds * rate + 0.5f);
  for (int i = 0; i < steps; ++i) solver.Step(1 / rate);
}

TEST(RopeStepRate, AParticleFallsAsFarAtEveryStepRateAndPlace) {
  // Half a second from rest drops g t^2 / 2 = 1.226 m; the solver's
  // integration, a substep behind, adds g t h / 2, at most 0.8% of it at
  // 30 steps a second. Rounding must add nothing of its own far out.
  const float exact = 0.5f * 9.81f * 0.25f;
  for (const float away : kAway)
    for (const float rate : kRates) {
      SCOPED_TRACE(testing::Message() << away << " m out, " << rate << " steps a second");
      test_support::TestApp app;
      RopeSetup setup;
      setup.count = 1;
      setup.at = {away, away, away};
      auto& solver = LoadRopes(app, {setup});
      StepFor(solver, rate, 0.5f);
      EXPECT_NEAR(away - Position(Rope(app, "Rope"), 0).y, exact, 0.01f * exact);
    }
}

TEST(RopeStepRate, ARopeSwingsAndHangsAlikeAtEveryStepRateAndPlace) {
  // A 10-particle rope let go level with its pin, and one hanging still
  // from it: where the tip is after half a second, against the finest step
  // near the origin, within 1% of the rope's length.
  struct Moment {
    const char* name;
    Vector3 direction;
    bool bending;
  };
  for (const Moment moment : {Moment{"swinging", {1, 0, 0}, false}, Moment{"swinging, bending", {1, 0, 0}, true},
                              Moment{"at rest", {0, -1, 0}, false}}) {
    SCOPED_TRACE(moment.name);
    Vector3 reference;
    bool haveReference = false;
    for (const float away : kAway)
      for (const float rate : {144.0f, 60.0f, 30.0f}) {
        SCOPED_TRACE(testing::Message() << away << " m out, " << rate << " steps a second");
        test_support::TestApp app;
        RopeSetup setup;
        setup.bending = moment.bending;
        setup.direction = moment.direction;
        setup.pins = {0};
        setup.at = {away, away, away};
        auto& solver = LoadRopes(app, {setup});
        StepFor(solver, rate, 0.5f);
        const Vector3 tip = Position(Rope(app, "Rope"), setup.count - 1) - setup.at;
        if (!haveReference) reference = tip, haveReference = true;
        const float length = setup.spacing * static_cast<float>(setup.count - 1);
        EXPECT_LT(Vector3::Distance(tip, reference), 0.01f * length) << tip.x << ", " << tip.y;
      }
  }
}

std::vector<Vector4> Simulate(test_support::TestApp& app) {
  RopeSetup a, b;
  a.name = "A";
  a.count = 25;
  a.pins = {0};
  b.name = "B";
  b.count = 15;
  b.bending = true;
  b.direction = {0, 0, 1};
  b.at = {0.8f, 0.3f, -0.7f};
  auto& solver = LoadRopes(app, {a, b});
  app.StepSeconds(2);
  return {solver.Positions().begin(), solver.Positions().end()};
}

TEST(RopeDeterminism, TheSameInputsGiveTheSamePositionsToTheBitAlsoAfterAReload) {
  test_support::TestApp first, second;
  const std::vector<Vector4> once = Simulate(first);
  const std::vector<Vector4> again = Simulate(second);
  const std::vector<Vector4> reloaded = Simulate(first);
  ASSERT_EQ(once.size(), again.size());
  ASSERT_EQ(once.size(), reloaded.size());
  EXPECT_EQ(std::memcmp(once.data(), again.data(), once.size() * sizeof(Vector4)), 0);
  EXPECT_EQ(std::memcmp(once.data(), reloaded.data(), once.size() * sizeof(Vector4)), 0);
}

}  // namespace
