/*
 * Keeps GPU copies of meshes, keyed by mesh id. Bind finds or creates the entry, has Upload
 * refresh it when the mesh's version differs, then points the placement attributes at the frame's
 * instance buffer. It leaves the mesh's vertex array bound for the draw that follows. DropUnused
 * goes by the weak pointers alone, so it belongs after the frame's draws. The owning GL context
 * must be current throughout.
 */
#include "engine/render/gl_meshes.h"

#include "engine/render/draw_list.h"

namespace engine {

namespace {

void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

GlMeshes::~GlMeshes() {
  for (auto& [id, entry] : _entries) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertices);
    glDeleteBuffers(1, &entry.indices);
  }
}

void GlMeshes::Upload(const Mesh& mesh, Entry& entry) {
  // Names, attribute layout and divisors are set once; a changed mesh reuses them and replaces
  // only the buffer contents.
  if (!entry.vertexArray) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertices);
    glGenBuffers(1, &entry.indices);
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex), Offset(offsetof(LitVertex, position)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(LitVertex), Offset(offsetof(LitVertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(LitVertex), Offset(offsetof(LitVertex, uv)));
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex), Offset(offsetof(LitVertex, normal)));
    // Locations 4 to 10: four columns of the placement, then three of the normal matrix. A divisor
    // of 1 advances them once per instance, not per vertex.
    for (GLuint a = kObjectToWorldLocation; a < kNormalToWorldLocation + 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  } else {
    glBindVertexArray(entry.vertexArray);
    // The index buffer comes back with the vertex array; GL_ARRAY_BUFFER is not part of it and
    // must be bound again.
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
  }
  const std::span<const Vertex> vertices = mesh.DrawVertices();
  const std::span<const Vector3> normals = mesh.Normals();
  _scratch.resize(vertices.size());
  // Reads a normal for each vertex, so Normals() must be at least as long as DrawVertices().
  for (std::size_t i = 0; i < vertices.size(); ++i)
    _scratch[i] = {vertices[i].position, vertices[i].color, vertices[i].uv, normals[i]};
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(LitVertex)), _scratch.data(),
               GL_STATIC_DRAW);
  const std::span<const std::uint32_t> indices = mesh.DrawIndices();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
               GL_STATIC_DRAW);
  entry.version = mesh.Version();
  entry.indexCount = static_cast<GLsizei>(indices.size());
}

GLsizei GlMeshes::Bind(const Mesh& mesh, GLuint instanceBuffer, std::uint32_t firstInstance) {
  auto [it, added] = _entries.try_emplace(mesh.Id());
  Entry& entry = it->second;
  if (added) entry.mesh = mesh.weak_from_this();
  if (added || entry.version != mesh.Version()) Upload(mesh, entry);
  else glBindVertexArray(entry.vertexArray);
  // GL ES 3.0 has no base instance: the placements' attributes start at the call's first instance instead.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // The pointers are set on every call, as one mesh may be drawn from different starting
  // instances. Matrix columns lie 16 bytes apart, so column 2 starts 32 bytes into toWorld.
  const std::size_t base = firstInstance * sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kObjectToWorldLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(base + offsetof(MeshInstance, toWorld) + c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormalToWorldLocation + c, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(base + offsetof(MeshInstance, normalToWorld) + c * sizeof(Vector3)));
  return entry.indexCount;
}

void GlMeshes::DropUnused() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->second.mesh.expired()) {
      glDeleteVertexArrays(1, &it->second.vertexArray);
      glDeleteBuffers(1, &it->second.vertices);
      glDeleteBuffers(1, &it->second.indices);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
