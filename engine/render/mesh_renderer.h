#pragma once
// Draws a mesh (component) at its node with its material. A mesh with
// normals draws lit (default material "Lit/Default": colour and optional
// main texture under the scene's directional light and ambient); one
// without draws flat ("Sprites/Default": vertex colours times the main
// texture), as before lighting existed. Scene files give the mesh as a
// generated primitive ("primitive": "Cube", "Sphere", "Capsule",
// "Cylinder" or "Plane"), made when the renderer wakes; "segments" makes the
// round ones coarser or finer (see primitive_mesh::Create). Renderers of
// one primitive and segment count share its mesh (primitive_mesh::Shared),
// so they draw as instances of it; to change a renderer's shape, give it a
// mesh of its own with SetMesh.
//
// A renderer whose box lies outside the camera's view adds nothing. With a
// shader that takes object space (the lit default does), a lit mesh is
// drawn from its buffers on the GPU with the node's placement, worked out
// again only when the node or the mesh changed; other shaders get the mesh
// carried into the world on the CPU.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/view_frustum.h"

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
  // Where the mesh stands now: its placement and its box in the world, and what they were made from.
  struct Placement {
    const Transform* node = nullptr;
    std::uint32_t nodeVersion = 0;
    const Mesh* mesh = nullptr;
    std::uint32_t meshVersion = 0;
    MeshInstance instance;
    Bounds bounds;
    Vector3 position;  // the node's, where the sorting depth is measured
  };
  const Placement& CurrentPlacement();

  std::shared_ptr<Mesh> _mesh;
  Placement _placement;
  PrimitiveType _primitive = PrimitiveType::None;
  // Steps around a generated round primitive; 0: the default. Takes effect at the next SetPrimitive or Awake.
  int _segments = 0;
};

}  // namespace engine
