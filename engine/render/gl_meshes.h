#pragma once
// The GL backend's copies of meshes: for each mesh drawn, one buffer of its
// vertices (position, colour, UV, normal), one of its triangles, and a
// vertex array that reads them and the per-instance placements of the
// frame's instance buffer. Uploaded on first draw and again when the mesh's
// version moves, deleted once the mesh is gone: a mesh that stays as it is
// crosses to the GPU once, however many frames draw it.
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/vertex.h"

namespace engine {

// Where shaders that take object space read the placement: _ObjectToWorld
// (a mat4, one location per column) and _NormalToWorld (a mat3) after it.
inline constexpr GLuint kObjectToWorldLocation = 4;
inline constexpr GLuint kNormalToWorldLocation = 8;

class GlMeshes {
 public:
  GlMeshes() = default;
  ~GlMeshes();
  GlMeshes(const GlMeshes&) = delete;
  GlMeshes& operator=(const GlMeshes&) = delete;

  // Binds the mesh's vertex array, its placements read from `instanceBuffer`
  // at instance `firstInstance` on, uploading the mesh first when it is new
  // or changed. Returns its triangle index count.
  GLsizei Bind(const Mesh& mesh, GLuint instanceBuffer, std::uint32_t firstInstance);
  // Deletes the copies of meshes that no longer exist.
  void DropUnused();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;  // empty for a mesh no shared pointer holds: dropped after the frame
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    std::uint32_t version = 0;
    GLsizei indexCount = 0;
  };
  void Upload(const Mesh& mesh, Entry& entry);

  std::unordered_map<std::uint64_t, Entry> _entries;
  std::vector<LitVertex> _scratch;  // a mesh's vertices as uploaded
};

}  // namespace engine
