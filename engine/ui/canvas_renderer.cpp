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

}  // namespace engine
