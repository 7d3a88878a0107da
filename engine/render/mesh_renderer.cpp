#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"

namespace engine {

void MeshRenderer::Collect(DrawContext& context) {
  if (!_mesh || _mesh->TriangleIndexCount() == 0) return;
  DrawSettings settings = Settings(context, GetTransform().Position(), nullptr);
  if (!settings.material) return;
  context.list.Add(_mesh->DrawVertices(), _mesh->DrawIndices(), GetTransform().LocalToWorldMatrix(), settings);
}

}  // namespace engine
