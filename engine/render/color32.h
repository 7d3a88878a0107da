#pragma once
// A colour as four bytes, the form vertex colours and pixels take.
#include <cmath>
#include <cstdint>

#include "engine/core/math/color.h"

namespace engine {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color32 White() { return {255, 255, 255, 255}; }

  // Components are clamped to 0..1 and rounded to the nearest byte.
  static Color32 From(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  constexpr bool operator==(const Color32&) const = default;

 private:
  static std::uint8_t Byte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
  }
};

}  // namespace engine
