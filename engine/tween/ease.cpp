#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math/mathf.h"

namespace engine {

namespace {

// Each family is written once as its "in" curve; "out" and "in-out" are
// derived from it, which keeps the three shapes of a family consistent.
// Penner's in-out Back overshoots further and his in-out Elastic rings with
// a longer period, so those two take other constants when `inOut` is set.
float In(Ease family, float t, bool inOut) {
  const float back = inOut ? 1.70158f * 1.525f : 1.70158f;
  switch (family) {
    case Ease::InSine: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
    case Ease::InQuad: return t * t;
    case Ease::InCubic: return t * t * t;
    case Ease::InQuart: return t * t * t * t;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::InElastic:
      return inOut ? -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 11.125f) * (2.0f * Mathf::PI / 4.5f))
                   : -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * Mathf::PI / 3.0f));
    case Ease::InBack: return t * t * ((back + 1.0f) * t - back);
    default: return t;
  }
}

float OutBounce(float t) {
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

float InFamily(Ease family, float t, bool inOut = false) {
  return family == Ease::InBounce ? 1.0f - OutBounce(1.0f - t) : In(family, t, inOut);
}
float OutOf(Ease family, float t) { return 1.0f - InFamily(family, 1.0f - t); }
float InOutOf(Ease family, float t) {
  return t < 0.5f ? InFamily(family, 2.0f * t, true) * 0.5f : 1.0f - InFamily(family, 2.0f - 2.0f * t, true) * 0.5f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (ease == Ease::Linear) return t;
  // Enumerators run In, Out, InOut within each family.
  const int index = static_cast<int>(ease) - 1;
  const auto family = static_cast<Ease>(1 + index / 3 * 3);
  switch (index % 3) {
    case 0: return InFamily(family, t);
    case 1: return OutOf(family, t);
    default: return InOutOf(family, t);
  }
}

}  // namespace engine
