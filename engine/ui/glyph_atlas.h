#pragma once
// The glyphs of one face at one pixel size, each rasterised once by SDL2_ttf
// and packed into one texture of white pixels with coverage in alpha. Texts
// are drawn as a quad per glyph out of it, so a text that changes (a timer,
// a score) only lays its quads out again: no rasterising, no surfaces, no
// heap allocation once its glyphs are in. Digits and the signs numbers are
// written with go in when the atlas is made, since timers and scores change
// during play; any other glyph on first use, which costs that frame a few
// tens of microseconds per glyph rather than every face a burst up front.
//
// A glyph is kept as SDL2_ttf renders it on its own (a box as wide as its
// advance or its ink, as tall as the face, the pen at `penX` inside it)
// trimmed to its ink, so placing the boxes at the pens of a line puts the
// ink where SDL2_ttf's own line rendering puts it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

struct _TTF_Font;

namespace engine {

class GlyphAtlas {
 public:
  struct Glyph {
    int advance = 0;
    int penX = 0;      // where the pen stands in the glyph's box
    int boxWidth = 0;  // the box's width
    // The ink within the box (x right, y down from the box's top) and in the atlas (bottom-up rows).
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
    int atlasX = 0, atlasY = 0;
    bool known = false;
  };

  // Rasterises the digits and signs of numbers.
  explicit GlyphAtlas(_TTF_Font* face);

  // The glyph of a code point, rasterised into the atlas on first use.
  const Glyph& Get(char32_t codePoint);

  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  Vector2 TextureSize() const {
    return {static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height())};
  }
  // Rises when the texture grows, which moves every glyph's texture coordinates.
  std::uint64_t Generation() const { return _generation; }
  // Rises when any atlas grows, for the canvas update to know that texts laid out earlier in it need doing again.
  static std::uint64_t Growths() { return s_growths; }

 private:
  void Rasterize(char32_t codePoint, Glyph& glyph);
  void Place(Glyph& glyph, int width, int height);
  void Grow(int minWidth, int minHeight);

  _TTF_Font* _face;
  std::shared_ptr<Texture> _texture;  // its pixels are the atlas, edited in place
  std::array<Glyph, 256> _latin{};    // by code point, the usual case
  struct Other {
    char32_t codePoint;
    Glyph glyph;
  };
  std::vector<Other> _others;
  // Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  std::uint64_t _generation = 0;
  static inline std::uint64_t s_growths = 0;
};

}  // namespace engine
