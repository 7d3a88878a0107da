#include "engine/render/image.h"

#include <png.h>
#include <stb_image.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/bounded_file.h"
#include "engine/core/output_file.h"

namespace engine {

Image::Image(int width, int height, Color32 fill) {
  Resize(width, height);
  for (std::size_t i = 0; i < _rgba.size(); i += 4) {
    _rgba[i] = fill.r;
    _rgba[i + 1] = fill.g;
    _rgba[i + 2] = fill.b;
    _rgba[i + 3] = fill.a;
  }
}

Image Image::LoadPng(const std::filesystem::path& file) {
  BoundedFileRead read = ReadBoundedFile(file, kMaxFileBytes);
  if (read.result == BoundedFileRead::Result::Missing) throw std::runtime_error(file.string() + ": no such file");
  if (read.result == BoundedFileRead::Result::Refused) throw std::runtime_error(file.string() + ": " + read.problem);
  const auto* bytes = reinterpret_cast<const stbi_uc*>(read.text.data());
  const int size = static_cast<int>(read.text.size());
  int w = 0, h = 0, channels = 0;
  // A small file can claim a huge picture: the header is checked before anything is decoded.
  if (stbi_info_from_memory(bytes, size, &w, &h, &channels) && (w > kMaxSide || h > kMaxSide))
    throw std::runtime_error(file.string() + ": " + std::to_string(w) + " x " + std::to_string(h) +
                             " pixels is larger than " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide));
  stbi_uc* data = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
  if (!data) throw std::runtime_error(file.string() + ": cannot read the image: " + stbi_failure_reason());
  Image image;
  image.Resize(w, h);
  // The file stores the top row first; we keep the bottom row first.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&image._rgba[row * (h - 1 - y)], data + row * y, row);
  stbi_image_free(data);
  return image;
}

namespace {

// Writes bottom-up RGBA rows as a PNG, top row first, through libpng at its
// fastest: deflate level 1 with run-length matching over the left-neighbour
// filter. Screenshots are written often and read rarely; this costs a
// fifth of the time of a thorough compression for files about as small.
// Only plain values live here, as libpng reports errors by a long jump.
bool WritePngRows(std::FILE* out, const std::uint8_t* rgba, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_strategy(png, Z_RLE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = height - 1; y >= 0; --y) png_write_row(png, rgba + row * static_cast<std::size_t>(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void Image::WritePng(const std::filesystem::path& file) const {
  if (Empty()) throw std::runtime_error(file.string() + ": cannot write an empty image");
  OutputFile out(file);
  if (!WritePngRows(out.Stream(), _rgba.data(), _width, _height))
    throw std::runtime_error(file.string() + ": cannot write the PNG file");
  out.Commit();
}

std::size_t Image::Offset(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height)
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " +
                            std::to_string(_width) + "x" + std::to_string(_height) + " image");
  return (static_cast<std::size_t>(y) * _width + x) * 4;
}

Color32 Image::Pixel(int x, int y) const {
  std::size_t o = Offset(x, y);
  return {_rgba[o], _rgba[o + 1], _rgba[o + 2], _rgba[o + 3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
  std::size_t o = Offset(x, y);
  _rgba[o] = c.r;
  _rgba[o + 1] = c.g;
  _rgba[o + 2] = c.b;
  _rgba[o + 3] = c.a;
}

void Image::Resize(int width, int height) {
  if (width < 0 || height < 0)
    throw std::invalid_argument("image size " + std::to_string(width) + "x" + std::to_string(height) + " is negative");
  _width = width;
  _height = height;
  _rgba.resize(static_cast<std::size_t>(width) * height * 4);
}

}  // namespace engine
