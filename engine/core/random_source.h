#pragma once
// The app's one seedable random generator.
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed) : _engine(seed) {}
  void Seed(std::uint32_t seed) { _engine.seed(seed); }

  // Uniform integer in [min, max); max <= min gives min.
  int Range(int min, int max);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937 _engine;
};

// Static entry points for game code.
class Random {
 public:
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float Value();
};

}  // namespace engine
