// Recipes of the UI sounds. Every envelope opens and closes with a raised
// cosine, so each file starts and ends at silence and never clicks when it is
// started, stopped or played back at another pitch.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/asset_gen/sound_recipe.h"

namespace AssetTools {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// 0 at t = 0, rising smoothly to 1 at t = length, 1 after.
double RaisedCosine(double t, double length) {
  if (t <= 0.0) return 0.0;
  if (t >= length) return 1.0;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

// Attack, exponential decay and a release that reaches 0 exactly at `end`.
double Envelope(double t, double attack, double decay, double end, double release) {
  return RaisedCosine(t, attack) * std::exp(-t / decay) * RaisedCosine(end - t, release);
}

// A repeatable noise source: xorshift32, uniform in [-1, 1].
class Noise {
 public:
  double Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<double>(_state) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t _state = 0x9E3779B9u;
};

// A short wooden tick: two damped partials over a breath of filtered noise.
void Click(std::vector<float>& out) {
  const double end = static_cast<double>(out.size()) / SampleRate;
  Noise noise;
  double lowPassed = 0.0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / SampleRate;
    lowPassed += 0.35 * (noise.Next() - lowPassed);
    const double tone = std::sin(TwoPi * 1350.0 * t) + 0.35 * std::exp(-t / 0.004) * std::sin(TwoPi * 2650.0 * t);
    const double body = Envelope(t, 0.0015, 0.009, end, 0.006) * tone;
    const double breath = Envelope(t, 0.0005, 0.0025, end, 0.006) * 0.6 * lowPassed;
    out[n] = static_cast<float>(body + breath);
  }
}

// A bell-like chime on E5 that slides up a semitone as it strikes. The game
// plays it faster and faster along a chain, so it stays short and its upper
// partials stay soft.
void LinkChime(std::vector<float>& out) {
  struct Partial {
    double ratio, level, decay;
  };
  constexpr Partial partials[] = {{1.0, 1.0, 0.30}, {2.0, 0.30, 0.16}, {3.0, 0.10, 0.09}, {4.2, 0.06, 0.05}};
  const double end = static_cast<double>(out.size()) / SampleRate;
  double phase = 0.0;  // of the fundamental, in turns
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / SampleRate;
    const double frequency = 659.25 * (0.944 + 0.056 * (1.0 - std::exp(-t / 0.02)));
    double sum = 0.0;
    for (const Partial& p : partials)
      sum += p.level * Envelope(t, 0.004, p.decay, end, 0.05) * std::sin(TwoPi * p.ratio * phase);
    out[n] = static_cast<float>(sum);
    phase += frequency / SampleRate;
  }
}

// Two soft blips a fifth apart: rising for on, falling for off.
void TwoBlips(std::vector<float>& out, double firstHz, double secondHz) {
  struct Blip {
    double start, length, hz, level;
  };
  const Blip blips[] = {{0.0, 0.085, firstHz, 1.0}, {0.06, 0.1, secondHz, 0.9}};
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / SampleRate;
    double sum = 0.0;
    for (const Blip& b : blips) {
      const double local = t - b.start;
      if (local <= 0.0 || local >= b.length) continue;
      const double tone = std::sin(TwoPi * b.hz * local) + 0.2 * std::sin(TwoPi * 2.0 * b.hz * local);
      sum += b.level * Envelope(local, 0.003, 0.035, b.length, 0.012) * tone;
    }
    out[n] = static_cast<float>(sum);
  }
}

}  // namespace

std::vector<SoundRecipe> UiSounds() {
  return {
      {"click", 0.045f, 0.55f, Click},
      {"link_chime", 0.6f, 0.7f, LinkChime},
      {"toggle_on", 0.16f, 0.6f, [](std::vector<float>& out) { TwoBlips(out, 587.33, 880.0); }},
      {"toggle_off", 0.16f, 0.5f, [](std::vector<float>& out) { TwoBlips(out, 880.0, 587.33); }},
  };
}

}  // namespace AssetTools
