#pragma once
// Easing curves for tweens: Robert Penner's set (in, out and in-out of each
// family) plus linear. A curve maps the linear progress of a tween, 0 to 1,
// to the fraction of the way from the start value to the end value; Back and
// Elastic overshoot on purpose.
#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The curve's value at progress t. Progress at or below 0 gives exactly 0 and
// at or above 1 exactly 1, so every tween starts and ends on its own values.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
