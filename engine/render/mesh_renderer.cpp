/*
 * Draws a shared primitive or other mesh at its node's place. Collect skips empty and out-of-view
 * meshes before asking for settings, then picks a draw list call by the mesh's normals and the
 * shader.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"

namespace engine {

void MeshRenderer::Awake() {
  // A copy of a template shares the template's mesh; only a renderer without one generates it.
  if (!_mesh) _mesh = primitive_mesh::Shared(_primitive, _segments);
}

void MeshRenderer::SetPrimitive(PrimitiveType type) {
  _primitive = type;
  _mesh = primitive_mesh::Shared(type, _segments);
}

std::string_view MeshRenderer::DefaultShader() const {
  if (_mesh && _mesh->HasNormals()) return "Lit/Default";
  return Renderer::DefaultShader();
}

// Reuses the matrix and bounds until the node, its world version, the mesh or the mesh version
// differs, so an object at rest costs four comparisons. The mesh must not be null; Collect checks
// that first.
const MeshRenderer::Placement& MeshRenderer::CurrentPlacement() {
  const Transform& node = GetTransform();
  const std::uint32_t nodeVersion = node.WorldVersion();
  Placement& p = _placement;
  if (p.node == &node && p.nodeVersion == nodeVersion && p.mesh == _mesh.get() && p.meshVersion == _mesh->Version())
    return p;
  p = {&node, nodeVersion, _mesh.get(), _mesh->Version(), MeshInstance::Of(node.LocalToWorldMatrix()),
       _mesh->LocalBounds().Transformed(node.LocalToWorldMatrix()), node.Position()};
  return p;
}

void MeshRenderer::Collect(DrawContext& context) {
  if (!_mesh || _mesh->TriangleIndexCount() == 0) return;
  const Placement& at = CurrentPlacement();
  if (!context.frustum.Sees(at.bounds)) return;
  DrawSettings settings = Settings(context, at.position, nullptr);
  if (!settings.material) return;
  const Matrix4x4& toWorld = at.instance.toWorld;
  // Without normals the mesh goes in unlit. With them, a shader that takes object space gets the
  // mesh and its placement; otherwise AddLit gets the vertex data and matrix.
  if (!_mesh->HasNormals()) context.list.Add(_mesh->DrawVertices(), _mesh->DrawIndices(), toWorld, settings);
  else if (settings.material->GetShader()->TakesObjectSpace()) context.list.AddMesh(*_mesh, at.instance, settings);
  else context.list.AddLit(_mesh->DrawVertices(), _mesh->Normals(), _mesh->DrawIndices(), toWorld, settings);
}

}  // namespace engine
