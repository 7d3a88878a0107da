#pragma once
// Easing curves for tweens: Robert Penner's set (in, out and in-out of each
// family) plus linear. A curve maps the linear progress of a tween, 0 to 1,
// to the fraction of the way from the start value to the end value; Back and
// Elastic overshoot on purpose. Inline, because the tween loop evaluates one
// curve per tween per frame.
#include <cmath>
#include <cstdint>

#include "engine/core/math/mathf.h"

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

enum class EaseFamily { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };

inline float EaseBounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Each family is written once as its "in" curve; "out" and "in-out" are
// derived from it, which keeps the three shapes of a family consistent.
// Penner's in-out Back overshoots further and his in-out Elastic rings with
// a longer period, so those two take other constants for in-out.
template <EaseFamily F, bool InOutShape = false>
float EaseIn(float t) {
  using enum EaseFamily;
  if constexpr (F == Sine) return 1.0f - std::cos(t * Mathf::PI * 0.5f);
  if constexpr (F == Quad) return t * t;
  if constexpr (F == Cubic) return t * t * t;
  if constexpr (F == Quart) return t * t * t * t;
  if constexpr (F == Quint) return t * t * t * t * t;
  if constexpr (F == Expo) return std::exp2(10.0f * t - 10.0f);
  if constexpr (F == Circ) return 1.0f - std::sqrt(1.0f - t * t);
  if constexpr (F == Elastic) {
    constexpr float phase = InOutShape ? 11.125f : 10.75f;
    constexpr float frequency = 2.0f * Mathf::PI / (InOutShape ? 4.5f : 3.0f);
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - phase) * frequency);
  }
  if constexpr (F == Back) {
    constexpr float back = InOutShape ? 1.70158f * 1.525f : 1.70158f;
    return t * t * ((back + 1.0f) * t - back);
  }
  if constexpr (F == Bounce) return 1.0f - EaseBounceOut(1.0f - t);
}

template <EaseFamily F>
float EaseOut(float t) {
  return 1.0f - EaseIn<F>(1.0f - t);
}

template <EaseFamily F>
float EaseInOut(float t) {
  return t < 0.5f ? EaseIn<F, true>(2.0f * t) * 0.5f : 1.0f - EaseIn<F, true>(2.0f - 2.0f * t) * 0.5f;
}

// The curve's value at progress t. Progress at or below 0 gives exactly 0 and
// at or above 1 exactly 1, so every tween starts and ends on its own values.
inline float EvaluateEase(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
#define ENGINE_EASE_FAMILY(name)                             \
  case Ease::In##name: return EaseIn<EaseFamily::name>(t);   \
  case Ease::Out##name: return EaseOut<EaseFamily::name>(t); \
  case Ease::InOut##name: return EaseInOut<EaseFamily::name>(t);
    ENGINE_EASE_FAMILY(Sine)
    ENGINE_EASE_FAMILY(Quad)
    ENGINE_EASE_FAMILY(Cubic)
    ENGINE_EASE_FAMILY(Quart)
    ENGINE_EASE_FAMILY(Quint)
    ENGINE_EASE_FAMILY(Expo)
    ENGINE_EASE_FAMILY(Circ)
    ENGINE_EASE_FAMILY(Elastic)
    ENGINE_EASE_FAMILY(Back)
    ENGINE_EASE_FAMILY(Bounce)
#undef ENGINE_EASE_FAMILY
    case Ease::Linear: break;
  }
  return t;
}

}  // namespace engine
