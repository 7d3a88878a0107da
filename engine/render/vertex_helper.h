#pragma once
// Builds a mesh vertex by vertex, the way UI graphics describe themselves:
// add vertices (position, colour, first UV set), add triangles by vertex
// number, or add whole quads; then fill a mesh. Vertices are numbered from 0
// in the order they are added. Clearing keeps capacity, so rebuilding a
// graphic each frame does not allocate.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/core/math/vector4.h"
#include "engine/render/color32.h"
#include "engine/render/mesh.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Color32 color = Color32::White();
  Vector4 uv0;  // x and y reach the shader
};

class VertexHelper {
 public:
  void Clear();

  int CurrentVertCount() const { return static_cast<int>(_vertices.size()); }
  int CurrentIndexCount() const { return static_cast<int>(_indices.size()); }

  void AddVert(Vector3 position, Color32 color, Vector4 uv0);
  void AddVert(const UIVertex& v) { _vertices.push_back(v); }
  // Throws std::out_of_range naming the vertex when one of them does not exist.
  void AddTriangle(int a, int b, int c);
  // Four vertices in order lower-left, upper-left, upper-right, lower-right and
  // the triangles (n, n+1, n+2) and (n+2, n+3, n).
  void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);

  // Throws std::out_of_range naming the vertex when there is none.
  UIVertex GetUIVertex(int index) const;
  void SetUIVertex(int index, const UIVertex& v);

  const std::vector<UIVertex>& Vertices() const { return _vertices; }
  const std::vector<std::uint32_t>& Indices() const { return _indices; }

  // Replaces the mesh's contents with what was built.
  void FillMesh(Mesh& mesh);

 private:
  void Check(int index) const;

  std::vector<UIVertex> _vertices;
  std::vector<std::uint32_t> _indices;
  std::vector<Vertex> _scratch;  // the mesh's form of the vertices, kept for reuse
};

}  // namespace engine
