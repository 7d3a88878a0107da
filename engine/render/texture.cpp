/*
 * Creates textures from images, files or a single colour, and raises the version when the pixels
 * or the filter change.
 */
#include "engine/render/texture.h"

namespace engine {

namespace {
// Incremented before use, so the first texture gets id 1.
std::uint64_t g_nextTextureId = 0;
}

Texture::Texture(Image pixels, std::string name)
    : _name(std::move(name)), _pixels(std::move(pixels)), _id(++g_nextTextureId) {}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file) {
  return std::make_shared<Texture>(Image::LoadPng(file), file.filename().string());
}

std::shared_ptr<Texture> Texture::Solid(Color32 colour, std::string name) {
  return std::make_shared<Texture>(Image(1, 1, colour), std::move(name));
}

void Texture::SetPixels(Image pixels) {
  _pixels = std::move(pixels);
  ++_version;
}

void Texture::SwapPixels(Image& pixels) {
  std::swap(_pixels, pixels);
  ++_version;
}

void Texture::SetFilter(FilterMode mode) {
  // Setting the current mode again keeps the version, so it prompts no upload.
  if (_filter == mode) return;
  _filter = mode;
  ++_version;
}

}  // namespace engine
