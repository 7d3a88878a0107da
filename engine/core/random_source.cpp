/*
 * Draws uniform numbers from a seeded engine; the static Random calls forward to the current
 * context's source, so they share its sequence.
 */
#include "engine/core/random_source.h"

#include <cmath>

#include "engine/core/context.h"

namespace engine {

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(_engine);
}

float RandomSource::Range(float min, float max) {
  if (max <= min) return min;
  // nextafter makes the upper bound reachable.
  float v = std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(_engine);
  // The widened bound can itself be drawn, so it is cut back to max.
  return v > max ? max : v;
}

int Random::Range(int min, int max) { return Context::Current().GetRandom().Range(min, max); }
float Random::Range(float min, float max) { return Context::Current().GetRandom().Range(min, max); }
float Random::Value() { return Context::Current().GetRandom().Value(); }

}  // namespace engine
