#pragma once
// Pixels in memory: RGBA, eight bits per channel, rows from the bottom up
// (the way GL reads them back and the way texture coordinates run), so
// Pixel(x, y) uses the same lower-left origin as screen positions.
// PNG files are read and written here; they store rows top down.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/color32.h"

namespace engine {

class Image {
 public:
  Image() = default;
  // A picture of the given size filled with `fill`.
  Image(int width, int height, Color32 fill = {});

  // Image files are read only when regular and at most this large, and
  // decoded only when at most kMaxSide pixels on each side (256 MiB of pixels).
  static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
  static constexpr int kMaxSide = 8192;

  // Throws std::runtime_error naming the file when it cannot be read or decoded.
  static Image LoadPng(const std::filesystem::path& file);
  // Throws std::runtime_error naming the file when it cannot be written.
  void WritePng(const std::filesystem::path& file) const;

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Empty() const { return _width == 0 || _height == 0; }

  // Throws std::out_of_range naming the point when it lies outside the picture.
  Color32 Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);

  // Bottom row first, four bytes a pixel.
  const std::vector<std::uint8_t>& Bytes() const { return _rgba; }
  std::vector<std::uint8_t>& MutableBytes() { return _rgba; }
  // Changes the size; the contents are unspecified until written. Keeps capacity, so
  // reading frames of one size into the same image does not allocate.
  void Resize(int width, int height);

 private:
  std::size_t Offset(int x, int y) const;

  int _width = 0;
  int _height = 0;
  std::vector<std::uint8_t> _rgba;
};

}  // namespace engine
