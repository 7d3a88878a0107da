#include "engine/ui/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

namespace {

constexpr int kPadding = 1;  // clear texels around each glyph, so filtering never reaches a neighbour

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

GlyphAtlas::GlyphAtlas(_TTF_Font* face) : _face(face) {
  // Room for a few rows of glyphs; it doubles when they do not fit.
  const int cell = TTF_FontHeight(face) + 2 * kPadding;
  const int side = NextPowerOfTwo(std::max(64, cell * 4));
  _texture = std::make_shared<Texture>(Image(side, side, {255, 255, 255, 0}), "glyphs");
  for (char32_t c : std::u32string_view(U"0123456789:.,+-% ")) Get(c);
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codePoint) {
  Glyph* glyph = nullptr;
  if (codePoint < _latin.size()) {
    glyph = &_latin[codePoint];
  } else {
    for (Other& o : _others)
      if (o.codePoint == codePoint) return o.glyph;
    glyph = &_others.emplace_back(Other{codePoint, {}}).glyph;
  }
  if (!glyph->known) Rasterize(codePoint, *glyph);
  return *glyph;
}

void GlyphAtlas::Rasterize(char32_t codePoint, Glyph& glyph) {
  glyph.known = true;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(_face, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return;  // drawn as nothing
  glyph.advance = advance;
  // The box of a glyph drawn alone starts at its ink when the ink reaches left of the pen.
  glyph.penX = std::max(0, -minX);
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
      TTF_RenderGlyph32_Blended(_face, codePoint, SDL_Color{255, 255, 255, 255}));
  if (!surface) return;
  glyph.boxWidth = surface->w;
  SDL_LockSurface(surface.get());
  const auto alphaAt = [&](int x, int y) {
    std::uint32_t pixel;
    std::memcpy(&pixel, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    return static_cast<std::uint8_t>((pixel & surface->format->Amask) >> surface->format->Ashift);
  };
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      if (alphaAt(x, y) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 >= 0) {
    glyph.inkX = x0;
    glyph.inkY = y0;
    glyph.inkWidth = x1 - x0 + 1;
    glyph.inkHeight = y1 - y0 + 1;
    Place(glyph, glyph.inkWidth, glyph.inkHeight);
    // Our rows run bottom up: the ink's top row goes highest.
    Image& image = _texture->EditPixels();
    auto& bytes = image.MutableBytes();
    for (int row = 0; row < glyph.inkHeight; ++row) {
      const int y = glyph.atlasY + glyph.inkHeight - 1 - row;
      for (int col = 0; col < glyph.inkWidth; ++col)
        bytes[(static_cast<std::size_t>(y) * image.Width() + glyph.atlasX + col) * 4 + 3] = alphaAt(x0 + col, y0 + row);
    }
  }
  SDL_UnlockSurface(surface.get());
}

void GlyphAtlas::Place(Glyph& glyph, int width, int height) {
  const int w = width + 2 * kPadding, h = height + 2 * kPadding;
  if (_shelfX + w > _texture->Width()) {  // next row
    _shelfY += _shelfHeight;
    _shelfX = 0;
    _shelfHeight = 0;
  }
  if (_shelfY + h > _texture->Height() || w > _texture->Width()) Grow(w, _shelfY + h);
  glyph.atlasX = _shelfX + kPadding;
  glyph.atlasY = _shelfY + kPadding;
  _shelfX += w;
  _shelfHeight = std::max(_shelfHeight, h);
}

void GlyphAtlas::Grow(int minWidth, int minHeight) {
  // Doubling adds columns on the right and rows on top: every placed glyph keeps its texels.
  const Image& old = _texture->Pixels();
  int width = old.Width(), height = old.Height();
  while (width < minWidth) width *= 2;
  while (height < minHeight) height *= 2;
  if (width > 8192 || height > 8192) throw std::runtime_error("the glyph atlas would pass 8192 pixels");
  Image grown(width, height, {255, 255, 255, 0});
  const std::size_t oldRow = static_cast<std::size_t>(old.Width()) * 4;
  for (int y = 0; y < old.Height(); ++y)
    std::memcpy(&grown.MutableBytes()[static_cast<std::size_t>(y) * width * 4], &old.Bytes()[y * oldRow], oldRow);
  _texture->SetPixels(std::move(grown));
  ++_generation;
  ++s_growths;
}

}  // namespace engine
