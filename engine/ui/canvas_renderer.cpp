/*
 * Bounds-checks the material slots and keeps a ready copy of the mesh's vertices in world space.
 * Slot reads and writes share one check, so the count has to be set before a slot is filled.
 * PlacedVertices returns its buffer as it is while mesh version, matrix and tint equal those of
 * the last fill, and otherwise refills it and records the new three.
 */
#include "engine/ui/canvas_renderer.h"

#include <stdexcept>
#include <string>

namespace engine {

void CanvasRenderer::SetMaterialCount(int count) {
  if (count < 0)
    throw std::invalid_argument("canvas renderer: material count " + std::to_string(count) + " is negative");
  _materials.resize(static_cast<std::size_t>(count), nullptr);
}

void CanvasRenderer::Check(int index) const {
  if (index < 0 || index >= MaterialCount())
    throw std::out_of_range("canvas renderer: no material slot " + std::to_string(index) + " of " +
                            std::to_string(MaterialCount()));
}

void CanvasRenderer::SetMaterial(const Material* material, int index) {
  Check(index);
  _materials[static_cast<std::size_t>(index)] = material;
}

const Material* CanvasRenderer::GetMaterial(int index) const {
  Check(index);
  return _materials[static_cast<std::size_t>(index)];
}

void CanvasRenderer::ReserveQuads(std::size_t quads) {
  _mesh.Reserve(4 * quads, 6 * quads);
  _placed.reserve(4 * quads);
}

// The span views _placed itself, so a later refill or reserve can move the vertices it points at.
std::span<const Vertex> CanvasRenderer::PlacedVertices(const Matrix4x4& toWorld, Color tint) {
  if (_placedValid && _placedMeshVersion == _mesh.Version() && _placedTint == tint && _placedToWorld == toWorld)
    return _placed;
  std::span<const Vertex> vertices = _mesh.DrawVertices();
  _placed.resize(vertices.size());
  // White would leave the colours as they are, so the conversion to Color and back is skipped.
  const bool tinted = tint != Color::White();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    Vertex& out = _placed[i];
    out = vertices[i];
    out.position = toWorld.MultiplyPoint(out.position);
    if (tinted) out.color = Color32::From(out.color.ToColor() * tint);
  }
  _placedValid = true;
  _placedMeshVersion = _mesh.Version();
  _placedToWorld = toWorld;
  _placedTint = tint;
  return _placed;
}

}  // namespace engine
