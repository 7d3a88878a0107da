#pragma once
// A texture: its pixels in memory (bottom row first, so texture coordinate
// v = 0 is the bottom edge), how it is sampled, and a version that rises with
// every change so a backend knows when to upload it again. Textures are
// shared (std::shared_ptr); a backend keeps its GPU copy only while the
// texture lives.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math/vector2_int.h"
#include "engine/render/image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  explicit Texture(Image pixels, std::string name = {});

  // Throws std::runtime_error naming the file when it cannot be read.
  static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file);
  // A 1x1 texture of one colour.
  static std::shared_ptr<Texture> Solid(Color32 colour, std::string name = {});

  const std::string& Name() const { return _name; }
  int Width() const { return _pixels.Width(); }
  int Height() const { return _pixels.Height(); }
  Vector2Int Size() const { return {Width(), Height()}; }
  const Image& Pixels() const { return _pixels; }
  // Replaces the pixels (the size may change); the next draw uploads them.
  void SetPixels(Image pixels);
  // Takes `pixels` and hands back the previous picture, whose buffer the
  // caller can reuse for the next one (texts that change during play).
  void SwapPixels(Image& pixels);
  // The pixels to change in place (a glyph atlas adding glyphs); the next draw uploads them.
  Image& EditPixels() {
    ++_version;
    return _pixels;
  }

  FilterMode Filter() const { return _filter; }
  void SetFilter(FilterMode mode);

  // Unique for the process; backends key their copies on it.
  std::uint64_t Id() const { return _id; }
  std::uint64_t Version() const { return _version; }

 private:
  std::string _name;
  Image _pixels;
  FilterMode _filter = FilterMode::Bilinear;
  std::uint64_t _id;
  std::uint64_t _version = 1;
};

}  // namespace engine
