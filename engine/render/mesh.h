#pragma once
// A mesh: vertex positions with optional per-vertex colours, UVs and
// normals, and triangles as triples of vertex numbers. Setters check what
// they are given (every triangle names existing vertices; colours, UVs and
// normals match the vertex count), so a mesh that draws is always
// consistent. A mesh with normals draws lit; one without draws flat, as the
// 2D renderers do.
//
// Setting data of the same sizes as before reuses the mesh's storage, so a
// mesh rebuilt every frame (a rope's tube) allocates nothing once it has
// reached its size.
//
// Meshes are held by shared pointers: the GPU keeps a mesh's buffers until
// its last holder lets it go, and rebuilds them when its version moves.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/render/color32.h"
#include "engine/render/vertex.h"
#include "engine/render/view_frustum.h"

namespace engine {

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  Mesh() = default;
  // The same data, with an identity of its own.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  void Clear();

  // Throws std::invalid_argument when triangles name vertices past the new count.
  void SetVertices(std::span<const Vector3> positions);
  // Empty, or one per vertex; throws std::invalid_argument otherwise. Missing colours are white.
  void SetColors(std::span<const Color32> colors);
  // Empty, or one per vertex; throws std::invalid_argument otherwise. Missing UVs are (0, 0).
  void SetUVs(std::span<const Vector2> uvs);
  // Empty, or one per vertex; throws std::invalid_argument otherwise. Empty: the mesh draws unlit.
  void SetNormals(std::span<const Vector3> normals);
  // Normals from the triangles: each vertex gets the normalised sum of the
  // face normals of the triangles that use it (so shared vertices smooth,
  // split vertices stay hard). Faces wind clockwise seen from their front.
  void RecalculateNormals();
  // A multiple of three vertex numbers below the vertex count; throws std::invalid_argument otherwise.
  void SetTriangles(std::span<const int> triangles);
  void SetTriangles(std::span<const std::uint32_t> triangles);
  // Everything at once, e.g. from a vertex helper, checked the same way.
  void SetData(std::span<const Vertex> vertices, std::span<const std::uint32_t> triangles);
  // Room for that many vertices and triangle indices, so that data up to that size is set without heap allocation.
  void Reserve(std::size_t vertices, std::size_t indices);

  int VertexCount() const { return static_cast<int>(_vertices.size()); }
  int TriangleIndexCount() const { return static_cast<int>(_indices.size()); }
  Vector3 GetVertex(int index) const;
  bool HasNormals() const { return !_normals.empty(); }

  // What a renderer hands to a draw list.
  std::span<const Vertex> DrawVertices() const { return _vertices; }
  std::span<const std::uint32_t> DrawIndices() const { return _indices; }
  // One per vertex, or empty.
  std::span<const Vector3> Normals() const { return _normals; }
  // Changes with every call that may change the mesh, so what is made from it can be kept until then.
  std::uint32_t Version() const { return _version; }
  // The box around the vertices in the mesh's own space (a zero box when there are none).
  const Bounds& LocalBounds() const;
  // Unique for the process: what draws are grouped by.
  std::uint64_t Id() const { return _id; }

 private:
  void CheckIndices(std::span<const std::uint32_t> indices, std::size_t vertexCount) const;

  std::vector<Vertex> _vertices;
  std::vector<std::uint32_t> _indices;
  std::vector<Vector3> _normals;
  std::uint32_t _version = 0;
  mutable Bounds _bounds;
  mutable std::uint32_t _boundsVersion = ~0u;  // the version _bounds was measured at
  std::uint64_t _id = NextId();

  static std::uint64_t NextId();
};

}  // namespace engine
