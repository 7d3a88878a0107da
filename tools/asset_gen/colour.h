#pragma once
// Straight (not premultiplied) RGBA colours with float components from 0 to
// 1, and the house palette every sprite is drawn from.
#include <cstdint>

#include "tools/asset_gen/geometry.h"

namespace AssetTools {

struct Colour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  static constexpr Colour Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
  }
  static constexpr Colour Grey(float value, float alpha = 1.0f) { return {value, value, value, alpha}; }
  constexpr Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

inline Colour Mix(Colour a, Colour b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// The palette. Soft, slightly warm colours on a deep blue-grey ink, chosen so
// that they read on a bright phone screen and sit well next to the 26 vivid
// piece colours of the connect game:
//   Ink    #2B2F45  outlines, shadows of coloured sprites, slider groove, joystick base
//   Slate  #5D6685  secondary outlines, check box frame
//   Mist   #DCE1EC  cool light neutral: shading of the knob, handle, ship and ball band
//   Paper  #FBF8F1  warm white, knob and ship body
//   Coral  #F0685A  warm accent, ship wings
//   Amber  #F6B443  highlights, strawberry seeds, engine glow
//   Teal   #2DB3A0  positive accent: slider fill, check mark
//   Sky    #4E9DE3  cool accent: ball, cockpit
//   Leaf   #62B84C  strawberry leaves
//   Berry  #D8334A  strawberry body
// Tintable sprites (piece disc, backpack tiles, panel and button frames, the
// loading spinner, the white fill) are drawn in greys only, shadows included,
// so that a tint in the scene gives the colour and the grey levels give the
// shading.
namespace Palette {
inline constexpr Colour Ink = Colour::Hex(0x2B2F45);
inline constexpr Colour Slate = Colour::Hex(0x5D6685);
inline constexpr Colour Mist = Colour::Hex(0xDCE1EC);
inline constexpr Colour Paper = Colour::Hex(0xFBF8F1);
inline constexpr Colour Coral = Colour::Hex(0xF0685A);
inline constexpr Colour Amber = Colour::Hex(0xF6B443);
inline constexpr Colour Teal = Colour::Hex(0x2DB3A0);
inline constexpr Colour Sky = Colour::Hex(0x4E9DE3);
inline constexpr Colour Leaf = Colour::Hex(0x62B84C);
inline constexpr Colour Berry = Colour::Hex(0xD8334A);
inline constexpr Colour White = Colour::Grey(1.0f);
inline constexpr Colour Shadow = Colour::Grey(0.08f);  // neutral, for the shadows of tintable sprites
}  // namespace Palette

}  // namespace AssetTools
