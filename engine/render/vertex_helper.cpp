/*
 * Gathers vertices and triangle indices, then copies them into a mesh. Vertices must be added
 * before the triangles that name them, since each index is checked against the current count.
 */
#include "engine/render/vertex_helper.h"

#include <stdexcept>
#include <string>

namespace engine {

void VertexHelper::Clear() {
  _vertices.clear();
  _indices.clear();
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
  _vertices.push_back({position, color, uv0});
}

void VertexHelper::Check(int index) const {
  if (index < 0 || index >= CurrentVertCount())
    throw std::out_of_range("vertex helper: no vertex " + std::to_string(index) + " of " +
                            std::to_string(CurrentVertCount()));
}

void VertexHelper::AddTriangle(int a, int b, int c) {
  // All three are checked before the first push, so a bad number leaves the index list unchanged.
  Check(a);
  Check(b);
  Check(c);
  _indices.push_back(static_cast<std::uint32_t>(a));
  _indices.push_back(static_cast<std::uint32_t>(b));
  _indices.push_back(static_cast<std::uint32_t>(c));
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
  // With 4 vertices present, n is 4 and the triangles are (4, 5, 6) and (6, 7, 4), sharing a
  // diagonal.
  const int n = CurrentVertCount();
  for (const UIVertex& v : quad) AddVert(v);
  AddTriangle(n, n + 1, n + 2);
  AddTriangle(n + 2, n + 3, n);
}

UIVertex VertexHelper::GetUIVertex(int index) const {
  Check(index);
  return _vertices[static_cast<std::size_t>(index)];
}

void VertexHelper::SetUIVertex(int index, const UIVertex& v) {
  Check(index);
  _vertices[static_cast<std::size_t>(index)] = v;
}

void VertexHelper::FillMesh(Mesh& mesh) {
  _scratch.clear();
  // Vertex has a two-component UV, so z and w are dropped here.
  for (const UIVertex& v : _vertices) _scratch.push_back({v.position, v.color, {v.uv0.x, v.uv0.y}});
  mesh.SetData(_scratch, _indices);
}

}  // namespace engine
