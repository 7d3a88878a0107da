#pragma once
// RopeTube: the drawable shape of the rope on the same object: a smooth tube
// through its particles (Catmull-Rom between them, rings turned along the
// rope without twisting), a round head at particle 0 and a rounded tail.
// Positions, normals and triangle indices are rebuilt after every frame into
// buffers that keep their size, so a rope of fixed length allocates nothing
// once drawn.
//
// The tube is a renderer of its own: it draws lit ("Lit/Default" unless it
// is given a material; the material's _Color colours the rope), in world
// space, whatever the node's transform, since the particles are.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/render/renderer.h"
#include "engine/render/vertex.h"

namespace engine {

class RopeTube : public Renderer {
 public:
  RopeTube() : Renderer("Lit/Default") {}
  RopeTube(const RopeTube&) = default;

  int Sides = 8;           // vertices around each ring, at least 3
  int Smoothing = 2;       // extra rings between two particles
  float HeadScale = 1.4f;  // the head's radius, in particle radii

  // From the rope on this object; empty when it is in no solver.
  void Rebuild();
  // From centre points (rope order, the head first) and the tube's radius.
  void Build(std::span<const Vector3> centres, float radius);

  std::span<const Vector3> Positions() const { return _positions; }
  std::span<const Vector3> Normals() const { return _normals; }
  std::span<const std::uint32_t> Indices() const { return _indices; }

  void Collect(DrawContext& context) override;

 protected:
  void LateUpdate() override { Rebuild(); }

 private:
  void Ring(Vector3 centre, Vector3 axis, Vector3 normal, Vector3 binormal, float radius, float along);
  void Strip(std::uint32_t first, std::uint32_t second);
  void Cap(Vector3 centre, Vector3 axis, Vector3 normal, Vector3 binormal, float radius, float from, float to,
           int stacks);

  std::vector<Vector3> _centres;
  std::vector<Vector3> _path;
  std::vector<Vector3> _positions;
  std::vector<Vector3> _normals;
  std::vector<std::uint32_t> _indices;
  std::vector<Vertex> _vertices;  // the positions as the draw list takes them
};

}  // namespace engine
