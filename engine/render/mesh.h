#pragma once
// A mesh: vertex positions with optional per-vertex colours and UVs, and
// triangles as triples of vertex numbers. Setters check what they are given
// (every triangle names existing vertices; colours and UVs match the vertex
// count), so a mesh that draws is always consistent.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/render/color32.h"
#include "engine/render/vertex.h"

namespace engine {

class Mesh {
 public:
  void Clear();

  // Throws std::invalid_argument when triangles name vertices past the new count.
  void SetVertices(std::span<const Vector3> positions);
  // Empty, or one per vertex; throws std::invalid_argument otherwise. Missing colours are white.
  void SetColors(std::span<const Color32> colors);
  // Empty, or one per vertex; throws std::invalid_argument otherwise. Missing UVs are (0, 0).
  void SetUVs(std::span<const Vector2> uvs);
  // A multiple of three vertex numbers below the vertex count; throws std::invalid_argument otherwise.
  void SetTriangles(std::span<const int> triangles);
  // Everything at once, e.g. from a vertex helper, checked the same way.
  void SetData(std::span<const Vertex> vertices, std::span<const std::uint32_t> triangles);

  int VertexCount() const { return static_cast<int>(_vertices.size()); }
  int TriangleIndexCount() const { return static_cast<int>(_indices.size()); }
  Vector3 GetVertex(int index) const;

  // What a renderer hands to a draw list.
  std::span<const Vertex> DrawVertices() const { return _vertices; }
  std::span<const std::uint32_t> DrawIndices() const { return _indices; }

 private:
  void CheckIndices(std::span<const std::uint32_t> indices, std::size_t vertexCount) const;

  std::vector<Vertex> _vertices;
  std::vector<std::uint32_t> _indices;
};

}  // namespace engine
