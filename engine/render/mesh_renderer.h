#pragma once
// Draws a mesh (component) at its node with its material. A mesh with
// normals draws lit (default material "Lit/Default": colour and optional
// main texture under the scene's directional light and ambient); one
// without draws flat ("Sprites/Default": vertex colours times the main
// texture), as before lighting existed. Scene files give the mesh as a
// generated primitive ("primitive": "Cube", "Sphere", "Capsule",
// "Cylinder" or "Plane"), made when the renderer wakes; "segments" makes the
// round ones coarser or finer (see primitive_mesh::Create).
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class TypeRegistry;

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer("Sprites/Default") {}
  MeshRenderer(const MeshRenderer&) = default;

  const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
  // Replaces the mesh with a new generated one (None: no mesh).
  void SetPrimitive(PrimitiveType type);
  PrimitiveType Primitive() const { return _primitive; }

  // Makes the type and its fields known to scene files (render_types.cpp).
  static void Register(TypeRegistry& types);

  void Collect(DrawContext& context) override;

 protected:
  void Awake() override;
  std::string_view DefaultShader() const override;

 private:
  std::shared_ptr<Mesh> _mesh;
  PrimitiveType _primitive = PrimitiveType::None;
  // Steps around a generated round primitive; 0: the default. Takes effect at the next SetPrimitive or Awake.
  int _segments = 0;
};

}  // namespace engine
