#pragma once
// Draws a mesh (component) at its node with its material ("Sprites/Default"
// when none is set: vertex colours times the main texture).
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class TypeRegistry;

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer("Sprites/Default") {}
  MeshRenderer(const MeshRenderer&) = default;

  const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

  // Makes the type and its fields known to scene files (render_types.cpp).
  static void Register(TypeRegistry& types);

  void Collect(DrawContext& context) override;

 private:
  std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
