#pragma once
// What a graphic hands its canvas to draw: the mesh built by its last
// rebuild (in the graphic's own space), the materials it draws with, the
// texture that stands in for each material's main texture, and a tint and
// alpha that multiply the vertex colours at drawing time, so transitions and
// fades change no mesh. Owned by its graphic.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class CanvasRenderer {
 public:
  // The mesh is drawn once per material; new slots start empty (and draw nothing).
  int MaterialCount() const { return static_cast<int>(_materials.size()); }
  void SetMaterialCount(int count);
  // Room for `count` slots, so that setting that many later allocates nothing.
  void ReserveMaterials(int count) { _materials.reserve(static_cast<std::size_t>(count)); }
  // Throws std::out_of_range naming the slot when there is none. The material must outlive its use here.
  void SetMaterial(const Material* material, int index);
  const Material* GetMaterial(int index) const;

  // Null: each material's own main texture.
  const Texture* GetTexture() const { return _texture; }
  void SetTexture(const Texture* texture) { _texture = texture; }

  Color GetColor() const { return _color; }
  void SetColor(Color tint) { _color = tint; }
  float GetAlpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }

  Mesh& GetMesh() { return _mesh; }
  const Mesh& GetMesh() const { return _mesh; }
  void Clear() { _mesh.Clear(); }
  // Room for a mesh of `quads` quads and its placed vertices.
  void ReserveQuads(std::size_t quads);
  // Room for the placed vertices of the mesh as last built: a graphic built
  // while hidden (a panel faded out) is then first drawn without allocating.
  void ReservePlaced() { _placed.reserve(_mesh.DrawVertices().size()); }

  // The mesh's vertices taken through `toWorld` and tinted by `tint`, as a
  // draw list takes them. Kept until the mesh, the matrix or the tint
  // changes, so a steady UI submits ready vertices.
  std::span<const Vertex> PlacedVertices(const Matrix4x4& toWorld, Color tint);

 private:
  void Check(int index) const;

  std::vector<const Material*> _materials;
  const Texture* _texture = nullptr;
  Color _color = Color::White();
  float _alpha = 1;
  Mesh _mesh;

  std::vector<Vertex> _placed;
  bool _placedValid = false;
  std::uint32_t _placedMeshVersion = 0;
  Matrix4x4 _placedToWorld;
  Color _placedTint;
};

}  // namespace engine
