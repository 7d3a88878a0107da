#pragma once
// A static triangle-mesh collider for level geometry: vertices in the
// object's space and three vertex indices per triangle. It cannot be part of
// a moving body (Bullet collides moving bodies with convex shapes only); under
// a Rigidbody it is refused with a logged error.
#include <vector>

#include "engine/physics3d/collider.h"

class btTriangleIndexVertexArray;

namespace engine {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  MeshCollider(const MeshCollider& other);
  ~MeshCollider() override;

  std::vector<Vector3> Vertices;
  std::vector<int> Triangles;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) override;
  bool CanMove() const override { return false; }

 private:
  // Bullet reads the triangles in place: the scaled copy lives as long as the shape.
  std::vector<float> _scaled;
  std::vector<int> _indices;
  std::unique_ptr<btTriangleIndexVertexArray> _mesh;
};

}  // namespace engine
