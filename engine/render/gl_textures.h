#pragma once
// The GL backend's copies of textures: uploaded on first use and again when
// a texture's version rises, deleted once the texture is gone. Also the
// white texture that unset samplers read.
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine {

class GlTextures {
 public:
  GlTextures();
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // The GL name of the texture's current pixels; white for null.
  GLuint Get(const Texture* texture);
  // Deletes the copies of textures that no longer exist.
  void DropUnused();

 private:
  struct Entry {
    std::weak_ptr<const Texture> texture;
    GLuint name = 0;
    std::uint64_t version = 0;
    Vector2Int size;
  };
  void Upload(const Texture& texture, Entry& entry);

  GLuint _white = 0;
  std::unordered_map<std::uint64_t, Entry> _entries;
};

}  // namespace engine
