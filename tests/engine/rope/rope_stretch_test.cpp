// How far a rope stretches at the solver's default settings: an
// inextensible rope held at a pin keeps every link at its rest length
// hanging still, and nearly so swinging as hard as it can.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/rope/rope_fixture.h"

namespace {

using rope_test::LoadRopes;
using rope_test::Position;
using rope_test::Rope;
using rope_test::RopeSetup;
using rope_test::WorstStrain;

struct Case {
  int count;
  bool bending;
};
const Case kCases[] = {{10, false}, {10, true}, {20, false}, {20, true}, {30, false}, {30, true}};

// A rope of the case's particles, pinned at its first one.
RopeSetup PinnedRope(const Case& c) {
  RopeSetup setup;
  setup.count = c.count;
  setup.bending = c.bending;
  setup.pins = {0};
  return setup;
}

TEST(RopeStretch, AnInextensibleRopeHangingFromAPinKeepsEveryLinkWithinOnePercentAndItsTipStill) {
  // A link more than 1% long is a stretch the eye sees on a 30-link rope;
  // a tip that moves by more than a tenth of a millimetre in a second at
  // rest bounces.
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.count << " particles, bending " << c.bending);
    test_support::TestApp app;
    RopeSetup setup = PinnedRope(c);
    setup.at = {0, 10, 0};
    setup.direction = {0, -1, 0};
    auto& solver = LoadRopes(app, {setup});
    const auto& rope = Rope(app, "Rope");
    app.StepSeconds(3);
    float worst = 0, low = 1e9f, high = -1e9f;
    solver.OnStepEnd.Subscribe([&](engine::RopeSolver*, float) {
      worst = std::max(worst, WorstStrain(rope));
      low = std::min(low, Position(rope, c.count - 1).y);
      high = std::max(high, Position(rope, c.count - 1).y);
    });
    app.StepSeconds(1);
    EXPECT_LT(worst, 0.01f);
    EXPECT_LT(high - low, 1e-4f) << "the tip bounces";
  }
}

TEST(RopeStretch, AnInextensibleRopeSwingingDownFromLevelKeepsEveryLinkWithinFivePercent) {
  // Let go level with its pin, the rope whips through the bottom of its
  // swing faster than anything a level does to it; a link 5% long there is
  // the most a fast swing may show for one step.
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.count << " particles, bending " << c.bending);
    test_support::TestApp app;
    const RopeSetup setup = PinnedRope(c);
    auto& solver = LoadRopes(app, {setup});
    const auto& rope = Rope(app, "Rope");
    float worst = 0, lowest = 0;
    solver.OnStepEnd.Subscribe([&](engine::RopeSolver*, float) {
      worst = std::max(worst, WorstStrain(rope));
      lowest = std::min(lowest, Position(rope, c.count - 1).y);
    });
    app.StepSeconds(4);
    EXPECT_LT(worst, 0.05f);
    EXPECT_LT(lowest, -0.9f * setup.spacing * static_cast<float>(c.count - 1)) << "it swung";
  }
}

}  // namespace
