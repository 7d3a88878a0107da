// The easing curves against values worked out independently from Penner's
// formulas, at two points off the middle (so mirrored mistakes show), and
// their exact ends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;

// Pins down engine::EvaluateEase, which the tween tests rely on for their values over time. Each
// row of kCases gives one curve's value at progress 0.3 and 0.8, compared within 2e-6. The ends
// and progress outside 0..1 are compared exactly, looping over the enum's indices instead of the
// table.
struct EaseCase {
  Ease ease;
  float at03;
  float at08;
};

// The two points fall in different halves of the InOut curves, so both of their branches are
// checked: InOutQuad gives 2 * 0.3^2 = 0.18 and 1 - 2 * 0.2^2 = 0.92.
const std::vector<EaseCase> kCases = {
    {Ease::Linear, 0.3000000f, 0.8000000f},       {Ease::InSine, 0.1089935f, 0.6909830f},
    {Ease::OutSine, 0.4539905f, 0.9510565f},      {Ease::InOutSine, 0.2061074f, 0.9045085f},
    {Ease::InQuad, 0.0900000f, 0.6400000f},       {Ease::OutQuad, 0.5100000f, 0.9600000f},
    {Ease::InOutQuad, 0.1800000f, 0.9200000f},    {Ease::InCubic, 0.0270000f, 0.5120000f},
    {Ease::OutCubic, 0.6570000f, 0.9920000f},     {Ease::InOutCubic, 0.1080000f, 0.9680000f},
    {Ease::InQuart, 0.0081000f, 0.4096000f},      {Ease::OutQuart, 0.7599000f, 0.9984000f},
    {Ease::InOutQuart, 0.0648000f, 0.9872000f},   {Ease::InQuint, 0.0024300f, 0.3276800f},
    {Ease::OutQuint, 0.8319300f, 0.9996800f},     {Ease::InOutQuint, 0.0388800f, 0.9948800f},
    {Ease::InExpo, 0.0078125f, 0.2500000f},       {Ease::OutExpo, 0.8750000f, 0.9960938f},
    {Ease::InOutExpo, 0.0312500f, 0.9921875f},    {Ease::InCirc, 0.0460608f, 0.4000000f},
    {Ease::OutCirc, 0.7141428f, 0.9797959f},      {Ease::InOutCirc, 0.1000000f, 0.9582576f},
    {Ease::InElastic, -0.0039062f, -0.1250000f},  {Ease::OutElastic, 0.8750000f, 1.0019531f},
    {Ease::InOutElastic, 0.0239389f, 1.0039062f}, {Ease::InBack, -0.0801995f, 0.2941978f},
    {Ease::OutBack, 0.9071323f, 1.0464506f},      {Ease::InOutBack, -0.0788335f, 1.0925557f},
    {Ease::InBounce, 0.0693750f, 0.6975000f},     {Ease::OutBounce, 0.6806250f, 0.9400000f},
    {Ease::InOutBounce, 0.0450000f, 0.8862500f},
};

// Only the count is compared, so each curve needs one row of its own.
TEST(EaseTest, TableCoversEveryEase) { EXPECT_EQ(kCases.size(), static_cast<std::size_t>(engine::kEaseCount)); }

TEST(EaseTest, MatchesPennersCurves) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.3f), c.at03, 2e-6f);
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.8f), c.at08, 2e-6f);
  }
}

// The cast from an index needs Ease values that run from 0 without gaps up to kEaseCount.
TEST(EaseTest, EveryCurveStartsAndEndsExactly) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(engine::EvaluateEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::EvaluateEase(ease, 1.0f), 1.0f);
    // Progress outside 0..1 (a frame past the end) stays on the ends.
    EXPECT_EQ(engine::EvaluateEase(ease, -0.5f), 0.0f);
    EXPECT_EQ(engine::EvaluateEase(ease, 1.5f), 1.0f);
  }
}

}  // namespace
