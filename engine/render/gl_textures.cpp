/*
 * Keeps one GL texture per engine texture id and refreshes it when the version differs from the
 * one last uploaded. Get creates the entry, uploads if needed and returns the GL name; DropUnused
 * later frees entries whose texture has expired.
 */
#include "engine/render/gl_textures.h"

namespace engine {

GlTextures::GlTextures() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &_white);
  glBindTexture(GL_TEXTURE_2D, _white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter reads mipmaps; with only level 0 present, the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextures::~GlTextures() {
  for (auto& [id, entry] : _entries) glDeleteTextures(1, &entry.name);
  glDeleteTextures(1, &_white);
}

void GlTextures::Upload(const Texture& texture, Entry& entry) {
  glBindTexture(GL_TEXTURE_2D, entry.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const Image& pixels = texture.Pixels();
  // An unchanged size overwrites the existing storage; a new size needs glTexImage2D to allocate
  // again.
  if (entry.size == texture.Size()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.Width(), pixels.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.Bytes().data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.Width(), pixels.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.Bytes().data());
    entry.size = texture.Size();
  }
  const GLint filter = texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Every picture (sprites, atlases, glyphs) is drawn within its edges; nothing tiles.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  entry.version = texture.Version();
}

GLuint GlTextures::Get(const Texture* texture) {
  // A picture without pixels also reads as white and gets no entry.
  if (!texture || texture->Pixels().Empty()) return _white;
  auto [it, added] = _entries.try_emplace(texture->Id());
  Entry& entry = it->second;
  if (added) {
    // The weak pointer lets the texture die while cached. If no shared_ptr owns the texture, it is
    // empty and DropUnused removes the entry.
    entry.texture = texture->weak_from_this();
    glGenTextures(1, &entry.name);
  }
  if (entry.version != texture->Version()) Upload(*texture, entry);
  return entry.name;
}

void GlTextures::DropUnused() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
