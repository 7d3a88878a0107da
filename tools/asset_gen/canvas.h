#pragma once
// An RGBA picture being painted: shapes are composited one over another
// (source-over, premultiplied inside), then written out as an 8-bit PNG.
// Coordinates have their origin at the lower-left corner with y up, the way
// sprite rectangles are given; pixel centres sit at half-integers.
#include <filesystem>
#include <functional>
#include <vector>

#include "tools/asset_gen/colour.h"
#include "tools/asset_gen/geometry.h"

namespace AssetTools {

class Canvas {
 public:
  using Distance = std::function<float(Vec2)>;
  using Paint = std::function<Colour(Vec2)>;

  Canvas(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }

  // Paints `paint` over the shape, anti-aliased along its edge.
  void Fill(const Distance& shape, const Paint& paint);
  void Fill(const Distance& shape, Colour colour);
  // A blurred copy of the shape, for drop shadows and glows.
  void Soft(const Distance& shape, Colour colour, float softness);

  Colour At(int x, int y) const;

  // Writes the picture as RGBA PNG. Fully transparent pixels take the colour
  // of the nearest painted pixels, so filtering at the edges never darkens.
  void WritePng(const std::filesystem::path& file) const;

 private:
  void Blend(int x, int y, Colour c, float coverage);

  int _width;
  int _height;
  std::vector<float> _premultiplied;  // r, g, b, a per pixel, rows from the bottom
};

}  // namespace AssetTools
