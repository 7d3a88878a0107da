/*
 * Gives a renderer its mesh and passes that mesh to the draw list. Whether the mesh has normals
 * decides both the default shader and the lit or flat draw call, so the two agree.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"

namespace engine {

void MeshRenderer::Awake() {
  // A copy of a template shares the template's mesh; only a renderer without one generates it.
  if (!_mesh) _mesh = primitive_mesh::Create(_primitive, _segments);
}

// Builds a new mesh rather than rewriting the old one, so other renderers sharing the old mesh are
// unaffected.
void MeshRenderer::SetPrimitive(PrimitiveType type) {
  _primitive = type;
  _mesh = primitive_mesh::Create(type, _segments);
}

std::string_view MeshRenderer::DefaultShader() const {
  if (_mesh && _mesh->HasNormals()) return "Lit/Default";
  return Renderer::DefaultShader();
}

void MeshRenderer::Collect(DrawContext& context) {
  if (!_mesh || _mesh->TriangleIndexCount() == 0) return;
  DrawSettings settings = Settings(context, GetTransform().Position(), nullptr);
  // Without a material nothing is added to the list.
  if (!settings.material) return;
  if (_mesh->HasNormals())
    context.list.AddLit(_mesh->DrawVertices(), _mesh->Normals(), _mesh->DrawIndices(),
                        GetTransform().LocalToWorldMatrix(), settings);
  else context.list.Add(_mesh->DrawVertices(), _mesh->DrawIndices(), GetTransform().LocalToWorldMatrix(), settings);
}

}  // namespace engine
