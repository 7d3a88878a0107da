/*
 * Stores vertices, triangle indices and normals, and checks incoming data before storing it, so a
 * setter that throws leaves the old data in place. Colours, UVs, normals and triangles are checked
 * against the current vertices, so SetVertices comes first when building step by step; SetData
 * replaces vertices and triangles together. Calls that change data move _version before anything
 * else, even if they then throw, and LocalBounds compares it to know when to measure again.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace engine {

// Atomic, so meshes made on different threads still get different ids.
std::uint64_t Mesh::NextId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// The id and the bounds cache are left out on purpose: their member initialisers give the copy a
// fresh id and a cache marked as unmeasured. The base is default-built because shared ownership of
// the source does not carry over.
Mesh::Mesh(const Mesh& other)
    : std::enable_shared_from_this<Mesh>(),
      _vertices(other._vertices),
      _indices(other._indices),
      _normals(other._normals),
      _version(other._version) {}

void Mesh::Clear() {
  ++_version;
  _vertices.clear();
  _indices.clear();
  _normals.clear();
}

// The count is a parameter because SetVertices and SetData check against vertices that are not
// stored yet. With 4 vertices, indices 0 to 3 pass and 4 throws.
void Mesh::CheckIndices(std::span<const std::uint32_t> indices, std::size_t vertexCount) const {
  if (indices.size() % 3 != 0)
    throw std::invalid_argument("mesh triangles: " + std::to_string(indices.size()) +
                                " indices are not a multiple of 3");
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= vertexCount)
      throw std::invalid_argument("mesh triangles: index " + std::to_string(i) + " names vertex " +
                                  std::to_string(indices[i]) + " of " + std::to_string(vertexCount));
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
  ++_version;
  // The triangles already stored must fit the new count. Going from 4 vertices to 3 throws while a
  // triangle names vertex 3; call Clear first or use SetData.
  CheckIndices(_indices, positions.size());
  // Normals of another vertex count would no longer match; a caller that
  // keeps the count keeps its normals.
  if (_normals.size() != positions.size()) _normals.clear();
  // Only positions are written, so vertices that remain keep their colours and UVs.
  _vertices.resize(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) _vertices[i].position = positions[i];
}

void Mesh::SetColors(std::span<const Color32> colors) {
  ++_version;
  if (!colors.empty() && colors.size() != _vertices.size())
    throw std::invalid_argument("mesh colours: " + std::to_string(colors.size()) + " for " +
                                std::to_string(_vertices.size()) + " vertices");
  for (std::size_t i = 0; i < _vertices.size(); ++i) _vertices[i].color = colors.empty() ? Color32::White() : colors[i];
}

void Mesh::SetUVs(std::span<const Vector2> uvs) {
  ++_version;
  if (!uvs.empty() && uvs.size() != _vertices.size())
    throw std::invalid_argument("mesh UVs: " + std::to_string(uvs.size()) + " for " + std::to_string(_vertices.size()) +
                                " vertices");
  for (std::size_t i = 0; i < _vertices.size(); ++i) _vertices[i].uv = uvs.empty() ? Vector2{} : uvs[i];
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
  ++_version;
  if (!normals.empty() && normals.size() != _vertices.size())
    throw std::invalid_argument("mesh normals: " + std::to_string(normals.size()) + " for " +
                                std::to_string(_vertices.size()) + " vertices");
  _normals.assign(normals.begin(), normals.end());
}

void Mesh::RecalculateNormals() {
  ++_version;
  // Sums start from zero. The cross product's length is twice the triangle's area and is added as
  // it is, so large faces pull a shared vertex's normal more than small ones.
  _normals.assign(_vertices.size(), Vector3{});
  for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
    const std::uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
    // Clockwise seen from the front in a left-handed world: (b - a) x (c - a) points out.
    const Vector3 face =
        Vector3::Cross(_vertices[b].position - _vertices[a].position, _vertices[c].position - _vertices[a].position);
    _normals[a] += face;
    _normals[b] += face;
    _normals[c] += face;
  }
  for (Vector3& n : _normals) n = n.Normalized();
}

void Mesh::SetTriangles(std::span<const int> triangles) {
  ++_version;
  if (triangles.size() % 3 != 0)
    throw std::invalid_argument("mesh triangles: " + std::to_string(triangles.size()) +
                                " indices are not a multiple of 3");
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    // Tested before the cast below, which would turn -1 into a huge unsigned number and report a
    // misleading vertex.
    if (triangles[i] < 0)
      throw std::invalid_argument("mesh triangles: index " + std::to_string(i) + " is negative (" +
                                  std::to_string(triangles[i]) + ")");
    if (static_cast<std::size_t>(triangles[i]) >= _vertices.size())
      throw std::invalid_argument("mesh triangles: index " + std::to_string(i) + " names vertex " +
                                  std::to_string(triangles[i]) + " of " + std::to_string(_vertices.size()));
  }
  // Reached only once the whole list has passed, so a bad index near the end does not leave half
  // of the new triangles behind.
  _indices.assign(triangles.begin(), triangles.end());
}

void Mesh::SetTriangles(std::span<const std::uint32_t> triangles) {
  ++_version;
  CheckIndices(triangles, _vertices.size());
  _indices.assign(triangles.begin(), triangles.end());
}

void Mesh::SetData(std::span<const Vertex> vertices, std::span<const std::uint32_t> triangles) {
  ++_version;
  CheckIndices(triangles, vertices.size());
  // With an equal vertex count the old normals stay, even though the positions are new. A caller
  // that changes the shape should follow with SetNormals or RecalculateNormals.
  if (_normals.size() != vertices.size()) _normals.clear();
  // Grown with room to spare: a text that gains a letter now and then must not reallocate each time.
  if (_vertices.capacity() < vertices.size()) _vertices.reserve(std::max(vertices.size(), 2 * _vertices.capacity()));
  // Doubling as above: with room for 300 indices, a request for 306 reserves 600.
  if (_indices.capacity() < triangles.size()) _indices.reserve(std::max(triangles.size(), 2 * _indices.capacity()));
  _vertices.assign(vertices.begin(), vertices.end());
  _indices.assign(triangles.begin(), triangles.end());
}

// The version stays put because the contents do not change, but spans taken earlier from
// DrawVertices or DrawIndices may dangle afterwards.
void Mesh::Reserve(std::size_t vertices, std::size_t indices) {
  _vertices.reserve(vertices);
  _indices.reserve(indices);
}

const Bounds& Mesh::LocalBounds() const {
  // _boundsVersion starts at the largest value and _version at 0, so the first call measures. This
  // const method writes the cache, so concurrent first calls need outside locking.
  if (_boundsVersion == _version) return _bounds;
  _boundsVersion = _version;
  _bounds = {};
  if (_vertices.empty()) return _bounds;
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  Vector3 low = _vertices.front().position, high = low;
  for (const Vertex& v : _vertices) {
    low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
    high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
  }
  _bounds = Bounds::FromCorners(low, high);
  return _bounds;
}

Vector3 Mesh::GetVertex(int index) const {
  if (index < 0 || index >= VertexCount())
    throw std::out_of_range("mesh vertex " + std::to_string(index) + " of " + std::to_string(VertexCount()));
  return _vertices[static_cast<std::size_t>(index)].position;
}

}  // namespace engine
