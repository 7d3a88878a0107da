// Compositing and PNG output of Canvas.
#include "tools/asset_gen/canvas.h"

#include <stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace AssetTools {

namespace {

// Turns shape distances into pixels on a float buffer and saves the result as 8-bit PNG. Fill and
// Soft sample their shape at each pixel centre, derive a coverage from the distance and hand it to
// Blend, which changes the shared premultiplied buffer, so later calls paint over earlier ones. At
// undoes the premultiplication for WritePng, which converts to bytes, fills in colour under
// transparent pixels and reports a failed write by throwing.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Gives every fully transparent pixel the average colour of its painted
// neighbours, growing outwards ring by ring, so bilinear filtering next to an
// edge blends towards the edge's own colour rather than towards black.
void BleedIntoTransparent(std::vector<std::uint8_t>& rgba, int width, int height) {
  std::vector<bool> known(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] != 0;
  for (bool grew = true; grew;) {
    grew = false;
    // New pixels go into a copy, so a pass reads only those known when it began; marking them in
    // place would smear colours along the scan order. A wholly transparent picture adds none and
    // ends after one pass.
    std::vector<bool> next = known;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * width + x);
        if (known[i]) continue;
        std::array<int, 3> sum{};
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const std::size_t n = static_cast<std::size_t>(ny * width + nx);
            if (!known[n]) continue;
            for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += rgba[n * 4 + static_cast<std::size_t>(c)];
            ++count;
          }
        if (count == 0) continue;
        // Adding half the count rounds to nearest: a sum of 200 over 3 neighbours gives 67, not
        // 66. Alpha stays 0.
        for (int c = 0; c < 3; ++c)
          rgba[i * 4 + static_cast<std::size_t>(c)] =
              static_cast<std::uint8_t>((sum[static_cast<std::size_t>(c)] + count / 2) / count);
        next[i] = true;
        grew = true;
      }
    known = std::move(next);
  }
}

}  // namespace

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _premultiplied(static_cast<std::size_t>(width * height * 4), 0.0f) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("canvas size must be positive");
}

// Requires x and y inside the canvas. White at coverage 0.5 over opaque black leaves 0.5 in each
// colour channel and alpha 0.5 + 1 * 0.5 = 1.
void Canvas::Blend(int x, int y, Colour c, float coverage) {
  const float a = c.a * coverage;
  if (a <= 0.0f) return;
  float* px = &_premultiplied[static_cast<std::size_t>((y * _width + x) * 4)];
  const float keep = 1.0f - a;
  px[0] = c.r * a + px[0] * keep;
  px[1] = c.g * a + px[1] * keep;
  px[2] = c.b * a + px[2] * keep;
  px[3] = a + px[3] * keep;
}

void Canvas::Fill(const Distance& shape, const Paint& paint) {
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float coverage = Coverage(shape(p));
      if (coverage > 0.0f) Blend(x, y, paint(p), coverage);
    }
}

void Canvas::Fill(const Distance& shape, Colour colour) {
  Fill(shape, [colour](Vec2) { return colour; });
}

void Canvas::Soft(const Distance& shape, Colour colour, float softness) {
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // Needs no coverage test, as Blend returns early when the resulting alpha is zero.
      Blend(x, y, colour, SoftCoverage(shape(p), softness));
    }
}

Colour Canvas::At(int x, int y) const {
  const float* px = &_premultiplied[static_cast<std::size_t>((y * _width + x) * 4)];
  // Avoids dividing by zero where nothing was painted. Otherwise a stored red of 0.25 at alpha 0.5
  // reads back as 0.5.
  if (px[3] <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {px[0] / px[3], px[1] / px[3], px[2] / px[3], px[3]};
}

void Canvas::WritePng(const std::filesystem::path& file) const {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(_width * _height * 4));
  // PNG rows run from the top; ours from the bottom.
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      const Colour c = At(x, y);
      std::uint8_t* out = &rgba[static_cast<std::size_t>(((_height - 1 - y) * _width + x) * 4)];
      out[3] = ToByte(c.a);
      // Tests the rounded byte, so alpha below about 0.002 also counts as transparent and takes
      // its colour from the bleed.
      if (out[3] == 0) continue;
      out[0] = ToByte(c.r);
      out[1] = ToByte(c.g);
      out[2] = ToByte(c.b);
    }
  BleedIntoTransparent(rgba, _width, _height);
  if (stbi_write_png(file.string().c_str(), _width, _height, 4, rgba.data(), _width * 4) == 0)
    throw std::runtime_error("cannot write " + file.string());
}

}  // namespace AssetTools
